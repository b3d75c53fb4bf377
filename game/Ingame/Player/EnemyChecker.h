#pragma once
// The defence line: counts the enemies that entered it and are still alive.
#include "host/Component.h"
#include "host/FieldReader.h"
#include "host/Event.h"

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
    void VisitRefs(host::RefVisitor& v) override { v(fadeInOutImage); }

private:
    host::ObjectRef fadeInOutImage;
    int count = 0;
    host::Event<> onCountChange;
};

}  // namespace Game::Ingame::Player
