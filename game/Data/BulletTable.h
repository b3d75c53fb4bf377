/*
 * Holds the bullet rows in a public list, so that their template references can be resolved in
 * place.
 */
#pragma once
#include <vector>

#include "game/Data/BulletData.h"

namespace Game::Data {

class BulletTable {
public:
    std::vector<Data::BulletData> bulletData;

    const std::vector<Data::BulletData>& BulletData() const { return bulletData; }

    friend bool operator==(const BulletTable&, const BulletTable&) = default;
};

}  // namespace Game::Data
