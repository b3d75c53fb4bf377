#pragma once
#include <cstdint>

namespace Game::Ingame::Gun {

enum class GunActionType : std::int32_t { Stay = 0, Aim = 1, Fire = 2, Reload = 3 };

// A gun's own authored numbers; only the magazine size is used.
struct GunStat {
    int MaxBulletCount = 0;
    int DamagePerBullet = 0;
    float AttackRange = 0.f;
    float AimDelay = 0.f;
    float FireDelay = 0.f;
    float ReloadDelay = 0.f;
    float SpeedMultiplier = 1.f;
};

}  // namespace Game::Ingame::Gun
