/*
 * Keeps the bought level of each stat and finds it by stat type. Both LevelUp forms go through the
 * pointer from LevelOf, so a type without a level field changes nothing.
 */
#include "game/Ingame/Player/PlayerStatLevel.h"

namespace Game::Ingame::Player {

using Data::StatType;

void PlayerStatLevel::Init() {
    // Levels start at 1, which leaves 0 free as the const LevelOf's answer for an unknown type.
    MaxHealthLevel = AttackLevel = RangeLevel = FireDelayLevel = CriticalChanceLevel = CriticalDamageLevel = 1;
}

int* PlayerStatLevel::LevelOf(StatType type) {
    switch (type) {
        case StatType::AttackLevel: return &AttackLevel;
        case StatType::RangeLevel: return &RangeLevel;
        case StatType::FireDelayLevel: return &FireDelayLevel;
        case StatType::CriticalChanceLevel: return &CriticalChanceLevel;
        case StatType::CriticalDamageLevel: return &CriticalDamageLevel;
    }
    return nullptr;  // 4 and every value outside 2..7
}

int PlayerStatLevel::LevelOf(StatType type) const {
    // The cast lets both overloads share one switch; the pointer is only read here.
    const int* p = const_cast<PlayerStatLevel*>(this)->LevelOf(type);
    return p ? *p : 0;
}

void PlayerStatLevel::LevelUp(StatType type) {
    if (int* p = LevelOf(type)) ++*p;
}

void PlayerStatLevel::LevelUp(StatType type, int level) {
    // Sets the level outright: a stat at 3 given level 7 ends at 7, not 10.
    if (int* p = LevelOf(type)) *p = level;
}

}  // namespace Game::Ingame::Player
