#pragma once
// The one live gun: a child of the gunner that turns, aims once and then
// fires on its own.
#include <map>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Gun/GunStat.h"
#include "host/draw/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Template.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::Ingame::Gun {

class GunBase : public host::ComponentOf<GunBase> {
public:
    static constexpr std::string_view kTypeName = "GunBase";
    // The wait between a shot and its reload sound.
    static constexpr float kReloadSoundDelay = 0.2f;

    GunBase() { WantsStep(); }

    void Init();
    // Back to aiming with a fresh aim time.
    void StartFire();
    void Stay();

    const GunStat& Stat() const { return stat; }
    Data::GunType Type() const { return GunType; }
    Gun::BulletOption& Option() { return BulletOption; }
    GunActionType CurrentAction() const { return currentAction; }
    float CoolTime(GunActionType a) const;
    const std::vector<host::ObjectRef>& GunSprites() const { return gunSprites; }
    host::AudioSource* ReloadAudio() const { return audioSource.Get(); }
    host::AudioSource* ShotAudio() const { return audioSource2.Get(); }
    host::GameObject* BulletSpawn() const { return bulletSpawn.Get(); }

    int CurrentBulletCount = 0;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

    void InitBullet();
    void InitCooltime();
    void TryFire();
    Enemy::EnemyBase* FindTarget();
    void Fire(Enemy::EnemyBase& target);
    // One shot's bullets and its muzzle effects, shell and sounds.
    virtual void MakeBullet(Enemy::EnemyBase& target);
    void SetFireCooltime();
    void PlayReloadSound();

    host::TemplateRef bulletTemplate;
    Gun::BulletOption BulletOption;
    Data::GunType GunType = Data::GunType::None;
    Data::BulletType BulletType = Data::BulletType::Pistol;
    GunStat stat;
    std::vector<host::ObjectRef> gunSprites;
    host::TemplateRef fireEffectTemplate;
    host::TemplateRef fireParticleTemplate;
    host::Ref<host::Animator> animator;
    host::Ref<host::AudioSource> audioSource;
    host::Ref<host::AudioSource> audioSource2;
    host::ObjectRef bulletSpawn;
    std::map<GunActionType, float> coolTimeByAction;
    GunActionType currentAction = GunActionType::Stay;

private:
    void FollowTarget();
    void WaitForAiming(float dt);
    void WaitForShooting(float dt);
};

}  // namespace Game::Ingame::Gun
