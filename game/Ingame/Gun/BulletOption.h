#pragma once

namespace Game::Ingame::Gun {

// What the perks change about a shot. The gun holds one; every bullet copies
// it at its shot and changes only its own copy.
struct BulletOption {
    bool IsRicochet = false;
    bool AllowPenetrate = false;
    bool AllowRecochet = false;
    bool AllowCriticalForFirstBullet = false;
    bool AllowStun = false;
    float KnockBackDistance = 0.f;
    float InstantKillChanceForRichochet = 0.f;
    int RicochetCount = 0;
    int MaxRicochetCount = 0;
    int PenetrateCount = 0;
    int StunChance = 0;
    int BleedingDamageRatio = 0;

    static BulletOption New() { return BulletOption{}; }
    // Field by field, so that a field added later is compared too.
    bool operator==(const BulletOption&) const = default;
};

}  // namespace Game::Ingame::Gun
