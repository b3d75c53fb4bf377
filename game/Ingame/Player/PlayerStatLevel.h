#pragma once
#include <vector>

#include "game/Data/Enums.h"

namespace Game::Ingame::Player {

// The bought stat levels, stored in the save: one per registered stat
// (Data::StatRegistry), each starting at 1.
struct PlayerStatLevel {
    static constexpr int kFirstLevel = 1;

    int MaxHealthLevel = kFirstLevel;
    std::vector<Data::PerkType> PerkTypes;  // stored with the record, read by nothing

    void Init();
    void LevelUp(Data::StatType type);
    void LevelUp(Data::StatType type, int level);
    // The level field of a stat type, or null for a value that names no stat.
    int* LevelOf(Data::StatType type);
    int LevelOf(Data::StatType type) const;
    // The level field of a registered stat; a value that names none is a
    // programmer's error (asserted), answered with a scratch field.
    int& Level(Data::StatType type);
    int Level(Data::StatType type) const { return LevelOf(type); }

private:
    // In registration order; grown on first touch, so a record made before
    // a stat was registered still has a field for it.
    std::vector<int> levels;
    int scratch = kFirstLevel;
};

}  // namespace Game::Ingame::Player
