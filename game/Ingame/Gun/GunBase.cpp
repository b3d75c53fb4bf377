/*
 * Runs the gun as a small state machine. Init leaves it aiming; when the aim time has run out it
 * switches to firing, and from then on it shoots whenever the cool-down is at zero and an enemy is
 * in range. Update moves the current count-down and then turns the sprites, whatever the state.
 * Each shot goes through the virtual MakeBullet, which hands the bullet a copy of BulletOption, so
 * options written through Option() affect later shots only.
 */
#include "game/Ingame/Gun/GunBase.h"

#include <climits>
#include <cmath>

#include "game/Core/DataManager.h"
#include "game/Core/SoundManager.h"
#include "game/Data/EnumField.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerObject.h"
#include "game/Util/Calculation.h"
#include "game/Util/CommonLogic.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Gun {

using Util::Calculation;
using Util::CommonLogic;
using Util::GetReference;

namespace {

// The sprites only ever point into the half plane the gunner faces.
constexpr float kMaxAimAngle = 90.f;
// Dot product of two unit rotations above which they count as the same.
constexpr float kSameRotationDot = 0.999999f;

}  // namespace

void GunBase::Init() {
    InitBullet();
    InitCooltime();
    // Options written before Init are lost here, so perks have to write theirs afterwards.
    BulletOption = Gun::BulletOption::New();
    currentAction = GunActionType::Aim;
}

void GunBase::InitBullet() {
    const host::TemplateRef* bullet = GetReference::DataManager()->FindBulletOf(BulletType);
    // Without a bullet for this type the template stays empty: a shot then spawns nothing but
    // still counts down the magazine and plays its effects.
    bulletTemplate = bullet ? *bullet : host::TemplateRef{};
    CurrentBulletCount = Calculation::MaxBulletCount();
}

void GunBase::InitCooltime() {
    // Fire starts at zero, so the first shot waits for the aim time alone.
    coolTimeByAction = {{GunActionType::Aim, Calculation::AimTime()},
                        {GunActionType::Fire, 0.f},
                        {GunActionType::Reload, 0.f}};
}

float GunBase::CoolTime(GunActionType a) const {
    // Looked up with find so that a query never adds an entry; Stay has none and reads as 0.
    auto it = coolTimeByAction.find(a);
    return it == coolTimeByAction.end() ? 0.f : it->second;
}

void GunBase::Update(float dt) {
    // A stopped game must neither lose nor gain a shot, nor turn the gun.
    if (GetScene().TimeScale() == 0.f) return;
    // One state per frame: the frame that ends the aiming does not shoot yet. Stay and Reload run
    // no count-down.
    if (currentAction == GunActionType::Fire)
        WaitForShooting(dt);
    else if (currentAction == GunActionType::Aim)
        WaitForAiming(dt);
    FollowTarget();
}

// Both count-downs test before they subtract: the frame that takes the time
// to zero does nothing else, and what is left below zero is dropped.
void GunBase::WaitForAiming(float dt) {
    float& left = coolTimeByAction[GunActionType::Aim];
    // With 0.03 left and frames of 0.02, two frames subtract, to 0.01 and then -0.01, and the
    // third switches to Fire.
    if (left > 0.f) {
        left -= dt;
        return;
    }
    left = 0.f;
    currentAction = GunActionType::Fire;
}

void GunBase::WaitForShooting(float dt) {
    float& left = coolTimeByAction[GunActionType::Fire];
    if (left > 0.f) {
        left -= dt;
        return;
    }
    left = 0.f;
    TryFire();
}

void GunBase::FollowTarget() {
    // This is a different search from the one in TryFire, so the gun can point at an enemy it does
    // not shoot.
    Enemy::EnemyBase* enemy = CommonLogic::FindNearEnemyOutside();
    if (!enemy) return;
    Player::PlayerManager* player = GetReference::PlayerManager();
    if (!player) return;
    host::Vec3 d = enemy->Object().Position() - GetReference::PlayerPos();
    player->SetDirection(d);

    bool facingRight = true;
    // Read after SetDirection, so a turn made by that call counts in this frame. Any rotation
    // other than identity means facing left; without a player object the gun faces right.
    if (Player::PlayerObject* po = player->PlayerObject())
        facingRight = host::Dot(po->Object().Rotation(), host::Quat::Identity()) > kSameRotationDot;
    // Facing left, x is mirrored so that the angle is measured from the gunner's front, and the
    // half turn about y in the pose mirrors it back. An offset of (-3, 3) gives 45 facing left but
    // 135 facing right, which is out of range and levels the gun to 0.
    float angle = std::atan2(d.y, facingRight ? d.x : -d.x) * host::kRadToDeg;
    if (angle < -kMaxAimAngle || angle > kMaxAimAngle) angle = 0.f;
    host::Quat pose = facingRight ? host::Quat::AboutZ(angle) : host::Quat::Euler(0.f, 180.f, angle);
    for (auto& sprite : gunSprites)
        if (host::GameObject* o = sprite.Get()) o->SetRotation(pose);
}

// With no enemy in range nothing changes: the cool-down stays at zero and the
// next frame asks again, so the first enemy to come in range is shot at once.
void GunBase::TryFire() {
    if (Enemy::EnemyBase* target = CommonLogic::FindNearEnemy()) Fire(*target);
}

Enemy::EnemyBase* GunBase::FindTarget() { return CommonLogic::FindNearEnemy(); }

// The cool-down starts only here, after a real shot. FollowTarget runs later in the same frame and
// may set the player's direction again.
void GunBase::Fire(Enemy::EnemyBase& target) {
    MakeBullet(target);
    if (Player::PlayerManager* player = GetReference::PlayerManager())
        player->SetDirection(target.Object().Position() - GetReference::PlayerPos());
    SetFireCooltime();
}

void GunBase::MakeBullet(Enemy::EnemyBase& target) {
    host::Scene& scene = GetScene();
    host::GameObject* spawn = bulletSpawn.Get();
    // The bullet must be created at its muzzle position before its Init, which takes the flight
    // direction from where the bullet stands.
    host::Vec3 muzzle = spawn ? spawn->Position() : Object().Position();
    host::Vec3 targetPos = target.Object().Position();

    if (bulletTemplate)
        if (host::GameObject* obj = scene.Instantiate(bulletTemplate, muzzle, host::Quat::Identity()))
            if (BulletBase* bullet = obj->GetComponent<BulletBase>())
                bullet->Init(targetPos, Calculation::AttackRange(), BulletOption);
    // The magazine only counts down; held at the bottom of the int range.
    if (CurrentBulletCount > INT_MIN) --CurrentBulletCount;

    host::Vec3 player = GetReference::PlayerPos();
    // Measured from the target back to the player, opposite to the shot: a player at (0, 0) and a
    // target at (5, 0) give 180 degrees.
    float angle = std::atan2(player.y - targetPos.y, player.x - targetPos.x) * host::kRadToDeg;
    if (fireEffectTemplate) scene.Instantiate(fireEffectTemplate, spawn);
    if (fireParticleTemplate) scene.Instantiate(fireParticleTemplate, muzzle, host::Quat::AboutZ(angle));
    if (host::Animator* a = animator.Get()) a->SetTrigger("Fire");
    if (Player::PlayerManager* pm = GetReference::PlayerManager()) pm->MakeShellEffect();
    if (SoundManager* sound = GetReference::SoundManager())
        if (host::AudioSource* src = audioSource2.Get()) sound->PlaySoundWith(*src, Data::SoundType::ShotgunFire, false);
    // The sound is all there is to a reload: the state stays Fire and the magazine is not
    // refilled.
    scene.Invoke(*this, kReloadSoundDelay, [this] { PlayReloadSound(); });
}

// FireDelay is used as shots per second: 4 gives a wait of 0.25. It is asked for again at each
// shot, so a changed value counts from the next shot.
void GunBase::SetFireCooltime() { coolTimeByAction[GunActionType::Fire] = 1.f / Calculation::FireDelay(); }

void GunBase::PlayReloadSound() {
    if (SoundManager* sound = GetReference::SoundManager())
        if (host::AudioSource* src = audioSource.Get()) sound->PlaySoundWith(*src, Data::SoundType::Reload, false);
}

// The fire cool-down is left alone, so whatever remained of it still has to run out after the
// aiming.
void GunBase::StartFire() {
    currentAction = GunActionType::Aim;
    coolTimeByAction[GunActionType::Aim] = Calculation::AimTime();
}

// Both count-downs freeze where they are until StartFire, while the sprites go on following
// enemies.
void GunBase::Stay() { currentAction = GunActionType::Stay; }

void GunBase::LoadFields(host::FieldReader& in) {
    using host::Need;
    Data::ReadEnum(in, "GunType", GunType);
    Data::ReadEnum(in, "BulletType", BulletType, Need::Required);
    // The gun's own stat record is written flat, beside the other fields.
    in.Int("MaxBulletCount", stat.MaxBulletCount);
    // The firing code takes its times and range from Calculation, not from these numbers.
    in.Int("DamagePerBullet", stat.DamagePerBullet);
    in.Float("AttackRange", stat.AttackRange);
    in.Float("AimDelay", stat.AimDelay);
    in.Float("FireDelay", stat.FireDelay);
    in.Float("ReloadDelay", stat.ReloadDelay);
    in.Float("SpeedMultiplier", stat.SpeedMultiplier);
    in.ObjectList("gunSprites", gunSprites);
    in.Template("fireEffectTemplate", fireEffectTemplate);
    in.Template("fireParticleTemplate", fireParticleTemplate);
    in.Component("animator", animator);
    in.Component("audioSource", audioSource);
    in.Component("audioSource2", audioSource2);
    in.Object("bulletSpawn", bulletSpawn, Need::Required);
}

// Hands on each scene reference that LoadFields reads, but no templates; a new reference field has
// to be added in both places.
void GunBase::VisitRefs(host::RefVisitor& v) {
    v(gunSprites);
    v(animator);
    v(audioSource);
    v(audioSource2);
    v(bulletSpawn);
}

}  // namespace Game::Ingame::Gun
