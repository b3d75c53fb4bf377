#include "game/Ingame/Gun/BulletBase.h"

#include <climits>
#include <cmath>

#include "game/Core/EventManager.h"
#include "game/Core/GameTrace.h"
#include "game/Data/EnumField.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Util/Calculation.h"
#include "game/Util/CommonLogic.h"
#include "game/Util/GetReference.h"
#include "host/physics/Collider.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Gun {

using Util::Calculation;
using Util::GetReference;

namespace {

constexpr float kMinDirectionLength = 0.00001f;
constexpr float kKnockBackTime = 1.f;
constexpr float kKnockBackDivisor = 10.f;
// A ricocheted bullet has lost half its push.
constexpr float kRicochetKnockBackDivisor = 20.f;
constexpr float kStunTime = 1.f;

host::Vec3 UnitOrZero(host::Vec3 v) {
    float len = v.Length();
    return len > kMinDirectionLength ? v / len : host::Vec3{};
}

// A percent roll of 1 to 100, tested as chance >= roll.
int RollPercent(host::Scene& scene) { return scene.Rand().Range(1, 101); }

int SaturatingProduct(int a, int b) {
    long long p = static_cast<long long>(a) * b;
    if (p > INT_MAX) return INT_MAX;
    if (p < INT_MIN) return INT_MIN;
    return static_cast<int>(p);
}

}  // namespace

void BulletBase::Init(host::Vec3 dest, float rangeAtShot, Gun::BulletOption options) {
    SetDirection(dest);
    Rotate();
    range = rangeAtShot;
    BulletOption = options;
    alreadyHitEnemy = false;
}

void BulletBase::SetDirection(host::Vec3 dest) { moveDirection = UnitOrZero(dest - Object().Position()); }

void BulletBase::Rotate() {
    Object().SetRotation(host::Quat::AboutZ(std::atan2(moveDirection.y, moveDirection.x) * host::kRadToDeg));
}

void BulletBase::SetSpeedMultiplier(float multiplier) {
    moveSpeed = Calculation::SaturatingInt(static_cast<float>(moveSpeed) * multiplier);
}

void BulletBase::Update(float) {
    if (GetScene().TimeScale() == 0.f) return;
    UpdateAction();
}

void BulletBase::UpdateAction() {
    Move();
    CheckInRange();
}

// The travel counter grows even for a bullet that stands still, so it ends too.
void BulletBase::Move() {
    float step = GetScene().DeltaTime() * static_cast<float>(moveSpeed);
    Object().SetPosition(Object().Position() + moveDirection * step);
    displacement += step;
}

void BulletBase::CheckInRange() {
    if (displacement > kMaxTravel) Object().Destroy();
}

void BulletBase::OnContactStart(host::Collider&, host::Collider& other) {
    if (other.Object().CompareTag("Enemy") && gunhitTemplate) {
        host::Vec3 at = Object().Position();
        host::Vec2 hit = other.ClosestPoint(at.XY());
        GetScene().Instantiate(gunhitTemplate, host::Vec3{hit.x, hit.y, 0.f}, host::Quat::Identity());
    }
    TriggerEnterAction(other);
}

void BulletBase::TriggerEnterAction(host::Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    Enemy::EnemyBase* enemy = other.Object().GetComponent<Enemy::EnemyBase>();
    if (!enemy) return;  // content puts an enemy behind every "Enemy" tag

    // Everything after the damage runs even when the damage has killed: the
    // enemy itself decides what a dead enemy still takes.
    GiveDamage(*enemy);
    if (EventManager* events = GetReference::EventManager())
        if (events->OnBulletHitByEnemy) events->OnBulletHitByEnemy->Invoke(*this, *enemy);
    alreadyHitEnemy = true;
    if (BulletOption.KnockBackDistance > 0.f) GiveKnockBack(*enemy, BulletOption.KnockBackDistance);
    if (BulletOption.AllowStun) CheckStun(*enemy);
    if (BulletOption.BleedingDamageRatio > 0) CheckBleed(*enemy);

    // A ricocheting bullet keeps its piercings for after its last bounce.
    if (BulletOption.AllowRecochet) {
        SetAsRicochet(*enemy);
    } else if (BulletOption.PenetrateCount > 0) {
        --BulletOption.PenetrateCount;
    } else {
        Object().Destroy();
    }
}

void BulletBase::GiveDamage(Enemy::EnemyBase& enemy) {
    if (enemy.IsRemoved() || enemy.Object().IsDestroyed()) return;
    // Rolled on every contact, so the instant kill also serves fresh bullets.
    int r = RollPercent(GetScene());
    if (BulletOption.InstantKillChanceForRichochet >= static_cast<float>(r)) {
        enemy.InstantDeath();
        return;
    }
    bool isCritical = false;
    int damage = Calculation::AttackDamage(BulletOption, true, isCritical);
    Data::DamageType type = isCritical ? Data::DamageType::Critical : Data::DamageType::None;
    if (auto* trace = GameTrace::Of(GetScene()); trace && enemy.TakesHits())
        // A bullet that has hit before and not bounced has passed through.
        trace->Hit(enemy.Object().Name(), static_cast<float>(damage), isCritical,
                   BulletOption.IsRicochet ? "ricochet" : alreadyHitEnemy ? "penetrate" : "bullet");
    // Only a bullet on its first flight throws a killed body along its path.
    if (BulletOption.IsRicochet)
        enemy.GetDamaged(damage, type);
    else
        enemy.GetDamaged(damage, type, moveDirection);
}

void BulletBase::GiveKnockBack(Enemy::EnemyBase& enemy, float dist) {
    if (enemy.IsKnockbacked()) return;
    float divisor = BulletOption.IsRicochet ? kRicochetKnockBackDivisor : kKnockBackDivisor;
    enemy.GetKnockbacked(kKnockBackTime, moveDirection, dist / divisor);
}

void BulletBase::CheckStun(Enemy::EnemyBase& enemy) {
    int r = RollPercent(GetScene());
    if (BulletOption.StunChance >= r) enemy.GetStunned(kStunTime);
}

void BulletBase::CheckBleed(Enemy::EnemyBase& enemy) {
    if (enemy.IsDotDamage) return;
    int base = Calculation::AttackDamage(BulletOption, false);
    enemy.GetDotDamaged(SaturatingProduct(base, BulletOption.BleedingDamageRatio));
}

void BulletBase::SetAsRicochet(Enemy::EnemyBase& currentTarget) {
    if (Enemy::EnemyBase* next = Util::CommonLogic::FindNearEnemy(currentTarget))
        SetDirection(next->Object().Position());
    else
        SetRandomDirection();
    // The sprite keeps the orientation of its first flight.
    BulletOption.IsRicochet = true;
    if (BulletOption.RicochetCount > INT_MIN) --BulletOption.RicochetCount;
    if (BulletOption.RicochetCount <= 0) BulletOption.AllowRecochet = false;
    GetScene().Invoke(*this, kEnableHitDelay, [this] { EnableHit(); });
    displacement = 0.f;
}

// Each axis is -1 or 0, never +1: down-left, left, down, or standing still.
void BulletBase::SetRandomDirection() {
    host::Random& rand = GetScene().Rand();
    float x = static_cast<float>(rand.Range(-1, 1));
    float y = static_cast<float>(rand.Range(-1, 1));
    moveDirection = UnitOrZero({x, y, 0.f});
}

void BulletBase::LoadFields(host::FieldReader& in) {
    in.String("BulletSprite", BulletSprite);
    in.Template("gunhitTemplate", gunhitTemplate);
    Data::ReadEnum(in, "BulletType", BulletType);
    in.Int("moveSpeed", moveSpeed, host::Need::Required);
    if (moveSpeed <= 0) in.Error("moveSpeed", "must be greater than 0");
    Data::ReadEnum(in, "soundType", soundType);
}

}  // namespace Game::Ingame::Gun
