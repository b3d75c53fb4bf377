#pragma once
// The one live gun: a child of the gunner that turns, aims once and then
// fires on its own.
#include <map>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Gun/GunStat.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Component.h"
#include "host/Template.h"

namespace Game::Ingame::Gun {

class GunBase : public host::ComponentOf<GunBase> {
public:
    static constexpr std::string_view kTypeName = "GunBase";

    void Init();
    const GunStat& Stat() const { return stat; }
    Gun::BulletOption& Option() { return BulletOption; }
    GunActionType CurrentAction() const { return currentAction; }
    float CoolTime(GunActionType a) const;
    const host::TemplateRef& BulletTemplate() const { return bulletTemplate; }

    int CurrentBulletCount = 0;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void InitBullet();
    void InitCooltime();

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
};

}  // namespace Game::Ingame::Gun
