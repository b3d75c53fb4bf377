#pragma once
#include <vector>

#include "game/Data/Enums.h"

namespace Game::Data {

// One perk level: its gem price, its effect parameter and what it unlocks.
struct PerkLevelData {
    int Level = 0;
    int GemNeed = 0;
    int Variable = 0;
    std::vector<PerkType> UnlockPerks;

    friend bool operator==(const PerkLevelData&, const PerkLevelData&) = default;
};

}  // namespace Game::Data
