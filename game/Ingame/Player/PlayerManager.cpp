/*
 * Holds the gunner's live stats and the scene objects that belong to it. Init resets the state and
 * then creates the starting gun; ChangeGun later swaps that gun for another. SetStat writes a
 * value into Stat and redraws the range ring when the range is the one that changed. The remaining
 * methods pass facing, shells, sounds and animation triggers on to the scene, and mostly do
 * nothing when the object they need is absent.
 */
#include "game/Ingame/Player/PlayerManager.h"

#include <cmath>

#include "game/Core/DataManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/SoundManager.h"
#include "game/Data/EnumField.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerObject.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Player {

using Data::StatType;

PlayerObject* PlayerManager::PlayerObject() const { return playerObject.Get(); }
EnemyChecker* PlayerManager::Checker() const { return checker.Get(); }
Gun::GunBase* PlayerManager::CurrentGun() const { return currentGun.Get(); }

void PlayerManager::Init() {
    // The reset comes first, so the new gun's own Init already meets default stats and a fresh
    // animator reference.
    InitData();
    GenerateGun(initGunType);
}

void PlayerManager::InitData() {
    Stat.Init();
    if (EnemyChecker* c = checker.Get()) c->Init();
    // Listeners added earlier are gone after this; subscribe to the death event once InitData has
    // run.
    onDead = host::Event<>{};
    rangeIndicators.clear();
    animator = playerObject ? playerObject->Animator() : nullptr;
}

void PlayerManager::GenerateGun(Data::GunType type) {
    // The data manager must exist by now, as its pointer is used directly.
    const host::TemplateRef* tpl = Util::GetReference::DataManager()->FindGunOf(type);
    host::GameObject* parent = playerObject ? &playerObject->Object() : nullptr;
    // Content validation makes sure every gun type in use has a template.
    host::GameObject* gun = tpl && *tpl ? GetScene().Instantiate(*tpl, parent) : nullptr;
    // Without a template, or without a GunBase on the created object, the reference ends up empty,
    // so users of CurrentGun() have to expect null. It is set before the gun's Init, which can
    // therefore already find itself through CurrentGun().
    currentGun = gun ? gun->GetComponent<Gun::GunBase>() : nullptr;
    if (Gun::GunBase* g = currentGun.Get()) g->Init();
}

void PlayerManager::ChangeGun(Data::GunType type) {
    // The old gun has to go first: GenerateGun overwrites currentGun, and the old object would
    // stay under the player with no reference here to remove it.
    if (Gun::GunBase* g = currentGun.Get()) g->Object().Destroy();
    GenerateGun(type);
}

void PlayerManager::SetStat(StatType type, float num) {
    // A stat type without a live field gives null and changes nothing. For RangeLevel with 7,
    // AttackRange becomes 7 and the ring is rebuilt at that radius.
    float PlayerStat::*field = PlayerStat::LiveFieldOf(type);
    if (!field) return;
    Stat.*field = num;
    // The dots round the gunner show the range, so they follow it.
    if (field == &PlayerStat::AttackRange) GenerateRangeIndicator();
}

void PlayerManager::SetDirection(host::Vec3 direction) {
    if (!playerObject) return;
    // Only the sign of x matters: a negative x turns the object half round about the y axis, while
    // 0 keeps the unturned pose.
    playerObject->Object().SetRotation(direction.x < 0.f ? host::Quat::Euler(0.f, 180.f, 0.f)
                                                         : host::Quat::Identity());
}

void PlayerManager::MakeShellEffect() {
    if (ShellEffectTemplate) GetScene().Instantiate(ShellEffectTemplate, ShellSpawn.Get());
    // The sound is scheduled even when no shell template is set.
    GetScene().Invoke(*this, kShellFallDelay, [this] { PlayShellSound(); });
}

void PlayerManager::PlayShellSound() {
    if (SoundManager* sound = Util::GetReference::SoundManager())
        if (host::AudioSource* src = audioSource.Get()) sound->PlaySoundWith(*src, Data::SoundType::ShellFall, false);
}

void PlayerManager::GenerateRangeIndicator() {
    // The old dots are destroyed while the list still refers to them. If there is no template, the
    // ring is simply removed.
    for (auto& dot : rangeIndicators)
        if (host::GameObject* o = dot.Get()) o->Destroy();
    rangeIndicators.clear();
    if (!rangeIndicatorTemplate) return;
    host::GameObject* parent = rangeIndicatorSpawn.Get();
    for (int i = 0; i < kRangeDots; ++i) {
        // The step is a full turn divided by 50, in radians, and 7.2 below is the same step in
        // degrees. Both must change together with kRangeDots. At range 5, dot 0 lies at (5, 0) and
        // dot 25 at about (-5, 0), turned by 180 degrees.
        float a = static_cast<float>(i) * 0.12566371f;
        float r = Stat.AttackRange;
        host::GameObject* dot = GetScene().Instantiate(rangeIndicatorTemplate, parent);
        if (!dot) continue;
        dot->SetPosition({r * std::cos(a), r * std::sin(a), 0.f});
        dot->SetRotation(host::Quat::AboutZ(static_cast<float>(i) * 7.2f));
        rangeIndicators.push_back(dot);
    }
}

void PlayerManager::Fire() {
    Gun::GunBase* gun = currentGun.Get();
    if (gun) gun->StartFire();
    if (ShellEffectTemplate) GetScene().Instantiate(ShellEffectTemplate, ShellSpawn.Get());
    auto* events = Util::GetReference::EventManager();
    // The bullet count is read after StartFire, so a change made there is included. With no gun
    // the shell still drops, but no event is raised.
    if (gun && events && events->OnReloadEnd) events->OnReloadEnd->Invoke(gun->CurrentBulletCount);
}

void PlayerManager::SetAnimationTrigger(const std::string& triggerName) {
    // The animator is looked up in InitData; a trigger set before that, or without a player
    // object, is dropped.
    if (host::Animator* a = animator.Get()) a->SetTrigger(triggerName);
}

void PlayerManager::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("PlayerObject", playerObject, Need::Required);
    in.Component("checker", checker, Need::Required);
    in.Template("ShellEffectTemplate", ShellEffectTemplate);
    in.Object("ShellSpawn", ShellSpawn);
    in.Template("rangeIndicatorTemplate", rangeIndicatorTemplate);
    in.Object("rangeIndicatorSpawn", rangeIndicatorSpawn);
    // Written as a negated comparison so that NaN is refused too; a plain test for less than zero
    // would let it through.
    if (in.Float("invincibleTime", invincibleTime) && !(invincibleTime >= 0.f))
        in.Error("invincibleTime", "must not be negative");
    // The gun the player starts with: there must be one.
    if (Data::ReadEnum(in, "initGunType", initGunType, Need::Required) && initGunType == Data::GunType::None)
        in.Error("initGunType", "must name a gun, not None");
    in.Component("audioSource", audioSource);
}

void PlayerManager::VisitRefs(host::RefVisitor& v) {
    v(playerObject);
    v(checker);
    v(currentGun);
    v(ShellSpawn);
    v(rangeIndicatorSpawn);
    v(audioSource);
    v(animator);
    v(rangeIndicators);
}

}  // namespace Game::Ingame::Player
