#pragma once
// The combat numbers, read from the live stats at every call.
#include "game/Ingame/Gun/BulletOption.h"

namespace Game::Util {

class Calculation {
public:
    Calculation() = delete;
    // The damage of one hit: the critical roll (drawn on every call, even
    // when the hit may not be critical) and the ricochet reduction. The roll
    // is reported in `isCiritical` whatever `canCritical` says.
    static int AttackDamage(Ingame::Gun::BulletOption option, bool canCritical, bool& isCiritical);
    static int AttackDamage(Ingame::Gun::BulletOption option, bool canCritical);
    static float AimTime();
    static float FireDelay();
    static float AttackRange();
    static int MaxBulletCount();
    // A float damage as an int: truncated toward zero, held at the int range
    // when it lies beyond it (NaN counts as no damage).
    static int SaturatingInt(float value);
};

}  // namespace Game::Util
