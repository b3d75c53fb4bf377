#pragma once
// An enemy: arrives, walks at the gunner, attacks, takes hits and dies.
// Every enemy template carries the one concrete kind, BasicEnemy.
#include <cstdint>

#include "game/Data/Enums.h"
#include "host/draw/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Math.h"
#include "host/scene/Routine.h"

namespace host {
class Collider;
}
namespace Game::OutGame::UI {
class UIManager;
}

namespace Game::Ingame::Enemy {

class EnemyBase : public host::Component {
public:
    // Seconds of arrival, invincible and still: no enemy dies sooner.
    static constexpr float kSummonTime = 0.5f;

    EnemyBase() { WantsStep(); }

    // Starts a life: health from the wave's multiplier, half a second of
    // arrival (invincible and still), a health bar.
    void Init(float hpMulti);
    void SetDirection(host::Vec3 direction);
    void GetDamaged(int damage, Data::DamageType type);
    // A hit whose killing blow throws the body along `dir`.
    void GetDamaged(int damage, Data::DamageType type, host::Vec3 dir);
    // Starts bleeding: three ticks of `damage`, one second apart.
    void GetDotDamaged(int damage, Data::DamageType type = Data::DamageType::Dot);
    void GetKnockbacked(float time, host::Vec3 dir, float knockbackDistance);
    void GetStunned(float time);
    void InstantDeath();
    void SetTartget(bool isTarget);
    // The three death paths: in combat, at wave clear (paid), going back (unpaid).
    virtual void Dead();
    void DestoryEnemyOnClear();
    void DestroyEnemy();

    bool IsKnockbacked() const { return isKnockbacked; }
    bool IsStunned() const { return isStunned; }
    host::AudioSource* AudioSource() const;
    int CoinDead() const { return coin; }
    Data::EnemyType Type() const { return type; }
    int MaxHealthBase() const { return MaxHealth; }
    float MoveSpeed() const { return moveSpeed; }
    bool IsDead() const { return isDead; }
    // Whether a hit now would land: not during arrival, not once dead.
    bool TakesHits() const { return !IsInvicible && !isDead; }
    host::GameObject* TargetIndicator() const { return targetIndicaterSprite.Get(); }
    host::Event<>& OnDead() { return onDead; }

    // Where the display keeps this enemy's health bar, so that the bar is
    // found without a search and goes with the enemy however the enemy ends.
    // Written by UIManager only.
    struct HPBarLink {
        host::Ref<OutGame::UI::UIManager> owner;
        uint32_t slot = 0;
    };
    HPBarLink& HPBar() { return hpBar; }
    const HPBarLink& HPBar() const { return hpBar; }

    // The health bar's place and size in screen units, authored per template
    // from its sprite: the bar sits just above the drawn body and is about
    // as wide as it. A size of zero keeps the bar template's own size.
    static constexpr int kMaxHPIndicatorUpDown = 400;
    static constexpr float kMaxHPBarWidth = 400.f;
    static constexpr float kMaxHPBarHeight = 40.f;
    int HPIndicatorUpDown = 0;
    host::Vec2 HPBarSize{};
    int CurrentMaxHealth = 0;
    int CurrentHealth = 0;
    int CurrentAttackDamage = 0;
    bool IsInvicible = false;
    bool IsDotDamage = false;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    virtual void InitAction() = 0;
    virtual void TriggerEnterAction(host::Collider& other) = 0;
    virtual void UpdateAction() = 0;
    void Update(float dt) override;
    void OnContactStart(host::Collider& mine, host::Collider& other) override;
    void OnDestroy() override;
    // The unit direction to the gunner, or zero when standing on it.
    host::Vec3 DirectionToPlayer() const;
    // The same, from `position`, which must be this enemy's own.
    static host::Vec3 DirectionToPlayerFrom(host::Vec3 position);
    void FacePlayer();
    float FrameTime() const;

private:
    void SummonEnd();
    void KnockbackUpdate();
    void StunUpdate();
    void GetDeadKnockBack(host::Vec3 dir);
    host::Routine BleedingDamage(int damage);
    // What both GetDamaged overloads do before their death test.
    void TakeHit(int damage, Data::DamageType type);
    void BeginDeath();
    void EndDeath();
    void DestroyDead();
    // What the trace says about a death: its cause and its pay.
    void TraceKill(const char* how);

protected:

    int MaxHealth = 1;
    int coin = 0;
    host::Ref<host::Animator> EnemyAnimator;
    host::ObjectRef targetIndicaterSprite;
    host::Ref<host::AudioSource> audioSource;
    Data::EnemyType type = Data::EnemyType::None;
    int attackDamage = 0;
    float moveSpeed = 1.f;
    bool isDead = false;
    bool isSummoned = false;
    bool isStunned = false;
    float stunnedTime = 0.f;
    float totalStunTime = 0.f;
    bool isKnockbacked = false;
    float knockbackTime = 0.f;
    float totalKnockbackTime = 0.f;
    host::Vec3 knockbackDir{};
    float knockbackDis = 0.f;
    host::Event<> onDead;

private:
    HPBarLink hpBar;
    // The kind of the last hit taken, which tells what killed the enemy.
    Data::DamageType lastHitType = Data::DamageType::None;
};

class BasicEnemy : public host::ComponentOf<BasicEnemy, EnemyBase> {
public:
    static constexpr std::string_view kTypeName = "BasicEnemy";
    bool IsAttacking() const { return isAttack; }

protected:
    void InitAction() override;
    void UpdateAction() override;
    void TriggerEnterAction(host::Collider& other) override;

private:
    // Walks from `position` (where the enemy stands) along `toPlayer`, the
    // direction to the gunner from there: the caller has both at hand.
    void Move(host::Vec3 position, host::Vec3 toPlayer);
    void Attack();
    void GiveDamage();

    bool isAttack = false;
    host::Vec3 beforePos{};
};

}  // namespace Game::Ingame::Enemy
