#pragma once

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
};

}  // namespace Game::Ingame::Player
