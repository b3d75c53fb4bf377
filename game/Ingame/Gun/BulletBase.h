#pragma once
// A bullet: flies straight from the muzzle and hits enemies. At an enemy it
// ricochets to the nearest other one, passes through, or ends.
#include <string>

#include "game/Data/Enums.h"
#include "game/Ingame/Gun/BulletOption.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Template.h"

namespace host {
class Collider;
}
namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::Ingame::Gun {

class BulletBase : public host::ComponentOf<BulletBase> {
public:
    static constexpr std::string_view kTypeName = "BulletBase";
    // Units of flight after creation or after a ricochet; not the attack range.
    static constexpr float kMaxTravel = 10.f;
    // A ricochet opens the bullet to hits again this many seconds later.
    static constexpr float kEnableHitDelay = 0.2f;

    BulletBase() { WantsStep(); }

    void Init(host::Vec3 dest, float range, Gun::BulletOption options);
    void SetSpeedMultiplier(float multiplier);

    Gun::BulletOption& Option() { return BulletOption; }
    int MoveSpeed() const { return moveSpeed; }
    host::Vec3 MoveDirection() const { return moveDirection; }
    float Displacement() const { return displacement; }
    float Range() const { return range; }

    void LoadFields(host::FieldReader& in) override;

protected:
    void Update(float dt) override;
    void OnContactStart(host::Collider& mine, host::Collider& other) override;

    void SetDirection(host::Vec3 dest);
    void SetRange(float value) { range = value; }
    void SetBulletOption(Gun::BulletOption options) { BulletOption = options; }
    void UpdateAction();
    void Move();
    void Rotate();
    void CheckInRange();
    void TriggerEnterAction(host::Collider& other);
    void GiveDamage(Enemy::EnemyBase& enemy);
    void GiveKnockBack(Enemy::EnemyBase& enemy, float dist);
    void CheckStun(Enemy::EnemyBase& enemy);
    void CheckBleed(Enemy::EnemyBase& enemy);
    void SetAsRicochet(Enemy::EnemyBase& currentTarget);
    void SetRandomDirection();
    void EnableHit() { alreadyHitEnemy = false; }

    std::string BulletSprite;
    host::TemplateRef gunhitTemplate;
    Data::BulletType BulletType = Data::BulletType::Pistol;
    int moveSpeed = 10;
    Data::SoundType soundType = Data::SoundType::None;
    Gun::BulletOption BulletOption;
    float displacement = 0.f;
    float range = 0.f;
    host::Vec3 moveDirection{};
    bool alreadyHitEnemy = false;
};

}  // namespace Game::Ingame::Gun
