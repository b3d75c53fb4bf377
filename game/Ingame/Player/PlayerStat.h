#pragma once

#include "game/Data/Enums.h"

namespace Game::Ingame::Player {

// The gunner's live stat values, read by the combat formulas at every call.
struct PlayerStat {
    float AttackDamage = 1.f;
    float AimDelay = 1.f;
    float AttackRange = 5.f;
    float FireDelay = 1.f;  // shots per second
    float ReloadDelay = 1.f;
    float CriticalChance = 0.f;            // percent
    float CriticalDamageMultiplier = 1.f;  // percent bonus of a critical hit

    void Init() { *this = PlayerStat{}; }

    // The live value a stat's level sets; null for a stat that sets none.
    // A new stat registers its field here beside the field itself.
    static constexpr float PlayerStat::*LiveFieldOf(Data::StatType type) {
        switch (type) {
            case Data::StatType::AttackLevel: return &PlayerStat::AttackDamage;
            case Data::StatType::RangeLevel: return &PlayerStat::AttackRange;
            case Data::StatType::FireDelayLevel: return &PlayerStat::FireDelay;
            case Data::StatType::CriticalChanceLevel: return &PlayerStat::CriticalChance;
            case Data::StatType::CriticalDamageLevel: return &PlayerStat::CriticalDamageMultiplier;
        }
        return nullptr;
    }
};

}  // namespace Game::Ingame::Player
