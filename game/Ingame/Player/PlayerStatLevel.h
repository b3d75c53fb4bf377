#pragma once
#include <vector>

#include "game/Data/Enums.h"

namespace Game::Ingame::Player {

// The bought stat levels, stored in the save.
struct PlayerStatLevel {
    int MaxHealthLevel = 1;
    int AttackLevel = 1;
    int RangeLevel = 1;
    int FireDelayLevel = 1;
    int CriticalChanceLevel = 1;
    int CriticalDamageLevel = 1;
    std::vector<Data::PerkType> PerkTypes;  // stored with the record, read by nothing

    void Init();
    void LevelUp(Data::StatType type);
    void LevelUp(Data::StatType type, int level);
    // The level field of a stat type, or null for a value that names no stat.
    int* LevelOf(Data::StatType type);
    int LevelOf(Data::StatType type) const;
};

}  // namespace Game::Ingame::Player
