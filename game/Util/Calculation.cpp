#include "game/Util/Calculation.h"

#include <cmath>
#include <limits>

#include "game/Core/GameManager.h"
#include "game/Ingame/Gun/GunStat.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

namespace Game::Util {

namespace {

// A roll of 1 to 100 from the scene's shared source, so that damage draws
// advance the same sequence as every other random decision of the game.
int RollPercent() {
    GameManager* root = GameManager::Instance();
    return root ? root->GetScene().Rand().Range(1, 101) : 100;
}

float RicochetFactor(const Ingame::Gun::BulletOption& option) {
    if (!option.IsRicochet) return 1.f;
    // Bounces made so far; a ricocheted bullet has already counted its first.
    long long bounces = static_cast<long long>(option.MaxRicochetCount) - option.RicochetCount;
    if (bounces == 0) return 0.75f;
    if (bounces == 1) return 0.5f;
    return 0.25f;
}

}  // namespace

int Calculation::SaturatingInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float past the int range (INT_MAX itself rounds up to it).
    if (value >= 2147483648.f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Calculation::AttackDamage(Ingame::Gun::BulletOption option, bool canCritical, bool& isCiritical) {
    const Ingame::Player::PlayerStat* stat = GetReference::PStat();
    int r = RollPercent();
    if (!stat) {
        isCiritical = false;
        return 0;
    }
    bool critical = stat->CriticalChance >= static_cast<float>(r);
    float c = critical ? stat->CriticalDamageMultiplier / 100.f + 1.f : 1.f;
    float damage = RicochetFactor(option) * ((canCritical ? c : 1.f) * stat->AttackDamage);
    isCiritical = critical;
    return SaturatingInt(damage);
}

int Calculation::AttackDamage(Ingame::Gun::BulletOption option, bool canCritical) {
    bool ignored = false;
    return AttackDamage(option, canCritical, ignored);
}

float Calculation::AimTime() { return GetReference::PStat()->AimDelay; }
float Calculation::FireDelay() { return GetReference::PStat()->FireDelay; }
float Calculation::AttackRange() { return GetReference::PStat()->AttackRange; }
int Calculation::MaxBulletCount() { return GetReference::GStat()->MaxBulletCount; }

}  // namespace Game::Util
