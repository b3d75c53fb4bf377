#pragma once
// An enemy: arrives, walks at the gunner, attacks, takes hits and dies.
// Every enemy template carries the one concrete kind, BasicEnemy.
#include "game/Data/Enums.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Math.h"

namespace Game::Ingame::Enemy {

class EnemyBase : public host::Component {
public:
    int CoinDead() const { return coin; }
    Data::EnemyType Type() const { return type; }
    int MaxHealthBase() const { return MaxHealth; }
    float MoveSpeed() const { return moveSpeed; }
    bool IsDead() const { return isDead; }
    host::GameObject* TargetIndicator() const { return targetIndicaterSprite.Get(); }
    host::Event<>& OnDead() { return onDead; }

    int HPIndicatorUpDown = 0;
    int CurrentMaxHealth = 0;
    int CurrentHealth = 0;
    int CurrentAttackDamage = 0;
    bool IsInvicible = false;
    bool IsDotDamage = false;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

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
};

class BasicEnemy : public host::ComponentOf<BasicEnemy, EnemyBase> {
public:
    static constexpr std::string_view kTypeName = "BasicEnemy";

private:
    bool isAttack = false;
    host::Vec3 beforePos{};
};

}  // namespace Game::Ingame::Enemy
