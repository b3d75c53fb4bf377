#pragma once
// The gunner: its stats, its one live gun, the range ring, the defence line
// and the player's death event.
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "host/draw/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Template.h"

namespace Game::Ingame::Gun {
class GunBase;
}

namespace Game::Ingame::Player {

class PlayerObject;
class EnemyChecker;

class PlayerManager : public host::ComponentOf<PlayerManager> {
public:
    static constexpr std::string_view kTypeName = "PlayerManager";
    static constexpr int kRangeDots = 50;
    static constexpr float kShellFallDelay = 0.3f;

    void Init();
    void InitData();
    void SetStat(Data::StatType type, float num);
    void GenerateGun(Data::GunType type);
    void ChangeGun(Data::GunType type);
    void SetDirection(host::Vec3 direction);
    // A spent shell at every shot; its sound follows once it has fallen.
    void MakeShellEffect();
    void PlayShellSound();
    void GenerateRangeIndicator();
    // For authored animation or control events: the gun goes back to aiming,
    // a shell drops at once (without its sound) and the reload-end event
    // tells the magazine's count.
    void Fire();
    void SetAnimationTrigger(const std::string& triggerName);

    host::Event<>& OnDead() { return onDead; }
    Player::PlayerObject* PlayerObject() const;
    EnemyChecker* Checker() const;
    Gun::GunBase* CurrentGun() const;
    const std::vector<host::ObjectRef>& RangeIndicators() const { return rangeIndicators; }

    PlayerStat Stat;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    host::Ref<Player::PlayerObject> playerObject;
    host::Ref<EnemyChecker> checker;
    host::Ref<Gun::GunBase> currentGun;
    host::TemplateRef ShellEffectTemplate;
    host::ObjectRef ShellSpawn;
    host::TemplateRef rangeIndicatorTemplate;
    host::ObjectRef rangeIndicatorSpawn;
    float invincibleTime = 0.f;
    Data::GunType initGunType = Data::GunType::Pistol;
    host::Ref<host::AudioSource> audioSource;
    host::Ref<host::Animator> animator;
    host::Event<> onDead;
    std::vector<host::ObjectRef> rangeIndicators;
};

}  // namespace Game::Ingame::Player
