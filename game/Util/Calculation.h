#pragma once
// The combat numbers, read from the live stats at every call.
namespace Game::Util {

class Calculation {
public:
    Calculation() = delete;
    static float AimTime();
    static float FireDelay();
    static float AttackRange();
    static int MaxBulletCount();
};

}  // namespace Game::Util
