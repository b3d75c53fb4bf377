/*
 * Keeps the gun rows in file order.
 */
#pragma once
#include <vector>

#include "game/Data/GunData.h"

namespace Game::Data {

class GunTable {
public:
    // Data:: is needed because the accessor GunData hides the type name here.
    std::vector<Data::GunData> gunData;

    const std::vector<Data::GunData>& GunData() const { return gunData; }

    friend bool operator==(const GunTable&, const GunTable&) = default;
};

}  // namespace Game::Data
