#pragma once
// The boss's health in the heads-up display: during a boss wave, while a
// boss is alive, a bar of its health shows under the wave caption; at other
// times it is hidden. The enemies' own bars stay as they are.
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UISlider.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::OutGame::UI {

class BossHealthBar : public host::ComponentOf<BossHealthBar> {
public:
    static constexpr std::string_view kTypeName = "BossHealthBar";
    // With no boss in sight, the wave's enemies are looked through this often (unscaled seconds).
    static constexpr float kSearchSeconds = 0.2f;

    BossHealthBar() { WantsStep(); }

    // The boss the bar shows, or null.
    Ingame::Enemy::EnemyBase* Boss() const { return boss.Get(); }
    bool Shown() const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

private:
    Ingame::Enemy::EnemyBase* FindBoss() const;
    void Show(bool on);

    host::ObjectRef bar;
    host::Ref<host::UISlider> slider;
    host::Ref<Ingame::Enemy::EnemyBase> boss;
    float sinceSearch = kSearchSeconds;
};

}  // namespace Game::OutGame::UI
