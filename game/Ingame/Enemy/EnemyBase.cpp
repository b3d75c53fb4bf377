#include "game/Ingame/Enemy/EnemyBase.h"

#include "game/Data/EnumField.h"
#include "host/FieldReader.h"

namespace Game::Ingame::Enemy {

void EnemyBase::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Int("HPIndicatorUpDown", HPIndicatorUpDown);
    in.Int("MaxHealth", MaxHealth, Need::Required);
    if (MaxHealth <= 0) in.Error("MaxHealth", "must be greater than 0");
    in.Int("coin", coin, Need::Required);
    if (coin < 0) in.Error("coin", "must not be negative");
    in.Component("EnemyAnimator", EnemyAnimator);
    in.Object("targetIndicaterSprite", targetIndicaterSprite);
    in.Component("audioSource", audioSource);
    Data::ReadEnum(in, "enemyType", type, Need::Required);  // "type" names the component
    in.Int("attackDamage", attackDamage);
    in.Float("moveSpeed", moveSpeed, Need::Required);
    if (moveSpeed < 0.f) in.Error("moveSpeed", "must not be negative");
}

void EnemyBase::VisitRefs(host::RefVisitor& v) {
    v(EnemyAnimator);
    v(targetIndicaterSprite);
    v(audioSource);
}

}  // namespace Game::Ingame::Enemy
