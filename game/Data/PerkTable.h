#pragma once
#include <vector>

#include "game/Data/PerkData.h"

namespace Game::Data {

class PerkTable {
public:
    // Its order is the order of the initial unlocked and locked perk lists.
    std::vector<PerkData> perkDatas;

    const std::vector<PerkData>& PerkDatas() const { return perkDatas; }

    friend bool operator==(const PerkTable&, const PerkTable&) = default;
};

}  // namespace Game::Data
