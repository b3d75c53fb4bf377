#include "game/Ingame/Gun/GunBase.h"

#include "game/Core/DataManager.h"
#include "game/Data/EnumField.h"
#include "game/Util/Calculation.h"
#include "game/Util/GetReference.h"
#include "host/FieldReader.h"

namespace Game::Ingame::Gun {

void GunBase::Init() {
    InitBullet();
    InitCooltime();
    BulletOption = Gun::BulletOption::New();
    currentAction = GunActionType::Aim;
}

void GunBase::InitBullet() {
    const host::TemplateRef* bullet = Util::GetReference::DataManager()->FindBulletOf(BulletType);
    bulletTemplate = bullet ? *bullet : host::TemplateRef{};
    CurrentBulletCount = Util::Calculation::MaxBulletCount();
}

void GunBase::InitCooltime() {
    coolTimeByAction = {{GunActionType::Aim, Util::Calculation::AimTime()},
                        {GunActionType::Fire, 0.f},
                        {GunActionType::Reload, 0.f}};
}

float GunBase::CoolTime(GunActionType a) const {
    auto it = coolTimeByAction.find(a);
    return it == coolTimeByAction.end() ? 0.f : it->second;
}

void GunBase::LoadFields(host::FieldReader& in) {
    using host::Need;
    Data::ReadEnum(in, "GunType", GunType);
    Data::ReadEnum(in, "BulletType", BulletType, Need::Required);
    // The gun's own stat record is written flat, beside the other fields.
    in.Int("MaxBulletCount", stat.MaxBulletCount);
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

void GunBase::VisitRefs(host::RefVisitor& v) {
    v(gunSprites);
    v(animator);
    v(audioSource);
    v(audioSource2);
    v(bulletSpawn);
}

}  // namespace Game::Ingame::Gun
