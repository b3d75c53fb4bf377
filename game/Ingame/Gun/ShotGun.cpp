/*
 * Replaces the single bullet of a shot with a fan of pellets, while target choice, aiming and
 * cool-down stay with GunBase, which calls MakeBullet once per shot. Each pellet is aimed at a
 * point as far away as the target but turned by a random angle, and then gets a random speed.
 */
#include "game/Ingame/Gun/ShotGun.h"

#include <climits>
#include <cmath>

#include "game/Core/DataManager.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/Calculation.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Gun {

using Util::GetReference;

int ShotGun::bulletNum() const {
    DataManager* data = GetReference::DataManager();
    // With a count of 0 the shot has no pellets, yet it still uses up a bullet and plays its
    // effects.
    return data ? data->FindCurrentPerkVariableOf(Data::PerkType::MutipleBullet) : 0;
}

void ShotGun::MakeBullet(Enemy::EnemyBase& target) {
    host::Scene& scene = GetScene();
    host::GameObject* spawn = bulletSpawn.Get();
    host::Vec3 muzzle = spawn ? spawn->Position() : Object().Position();
    // The fan is aimed from the world origin, where the gunner stands.
    host::Vec3 t = target.Object().Position();
    float baseAngle = std::atan2(t.y, t.x) * host::kRadToDeg;
    float distance = t.Length();
    for (int i = 0; i < bulletNum(); ++i) {
        host::GameObject* obj =
            bulletTemplate ? scene.Instantiate(bulletTemplate, muzzle, host::Quat::Identity()) : nullptr;
        // The spread is drawn before the speed, for every pellet.
        int spread = scene.Rand().Range(-scatterAngle, scatterAngle);
        // A scatterAngle of 20 draws whole degrees from -20 to 19, as the upper bound is left out.
        // For a target at (3, 4), distance 5 and about 53 degrees, a spread of 10 aims at about
        // (2.26, 4.46).
        float theta = (baseAngle + static_cast<float>(spread)) * host::kDegToRad;
        BulletBase* bullet = obj ? obj->GetComponent<BulletBase>() : nullptr;
        if (bullet)
            bullet->Init({distance * std::cos(theta), distance * std::sin(theta), 0.f}, Util::Calculation::AttackRange(),
                         BulletOption);
        // Drawn even when no pellet was made, so the number of random draws does not depend on the
        // template.
        float factor = scene.Rand().Range(minSpeed, maxSpeed);
        // This multiplies the pellet's present speed, so a second call would compound the factor.
        if (bullet) bullet->SetSpeedMultiplier(factor);
    }
    // One per shot, not per pellet; the test keeps the count from overflowing.
    if (CurrentBulletCount > INT_MIN) --CurrentBulletCount;

    host::Vec3 player = GetReference::PlayerPos();
    float angle = std::atan2(player.y - t.y, player.x - t.x) * host::kRadToDeg;
    // The base MakeBullet is not called, as it would add its own bullet and count the shot twice,
    // so the effects are repeated here.
    if (fireEffectTemplate) scene.Instantiate(fireEffectTemplate, spawn);
    if (fireParticleTemplate) scene.Instantiate(fireParticleTemplate, muzzle, host::Quat::AboutZ(angle));
    if (host::Animator* a = animator.Get()) a->SetTrigger("Fire");
    if (Player::PlayerManager* pm = GetReference::PlayerManager()) pm->MakeShellEffect();
    if (SoundManager* sound = GetReference::SoundManager())
        if (host::AudioSource* src = audioSource2.Get()) sound->PlaySoundWith(*src, Data::SoundType::ShotgunFire, false);
    // Unlike the base gun, no reload sound follows.
}

void ShotGun::LoadFields(host::FieldReader& in) {
    GunBase::LoadFields(in);
    in.Int("scatterAngle", scatterAngle, host::Need::Required);
    in.Float("minSpeed", minSpeed, host::Need::Required);
    in.Float("maxSpeed", maxSpeed, host::Need::Required);
    // A negative angle would swap the bounds of the spread draw; the speed checks likewise keep
    // that range in order and every factor positive.
    if (scatterAngle < 0) in.Error("scatterAngle", "must not be negative");
    if (minSpeed <= 0.f) in.Error("minSpeed", "must be greater than 0");
    if (maxSpeed < minSpeed) in.Error("maxSpeed", "must not be below minSpeed");
}

}  // namespace Game::Ingame::Gun
