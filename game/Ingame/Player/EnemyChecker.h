#pragma once
// The defence line: counts the enemies that entered it and are still alive.
// At 50 the wave is lost.
#include <vector>

#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/content/FieldReader.h"
#include "host/scene/Routine.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::Ingame::Player {

class EnemyChecker : public host::ComponentOf<EnemyChecker> {
public:
    static constexpr std::string_view kTypeName = "EnemyChecker";
    static constexpr float FadeTime = 1.f;
    static constexpr int kLimit = 50;  // enemies at the line that lose the wave

    void Init();
    int EnemyCount() const { return count; }
    host::Event<>& OnCountChange() { return onCountChange; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void OnContactStart(host::Collider& mine, host::Collider& other) override;

private:
    void EnemyDead(Enemy::EnemyBase& enemy);
    host::Routine Fadeoutplay();

    host::ObjectRef fadeInOutImage;
    int count = 0;
    host::Event<> onCountChange;
    // Who is counted in this life. An enemy knocked out of the line and back
    // in is counted once, so its death takes it off once.
    std::vector<host::Ref<Enemy::EnemyBase>> counted;
};

}  // namespace Game::Ingame::Player
