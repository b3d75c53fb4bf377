#include "game/OutGame/UI/TimeIndicator.h"

#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void TimeIndicator::Start() {
    if (host::UISlider* s = hpSlider.Get()) s->SetValue(0.f);
}

void TimeIndicator::Update(float) {
    host::UISlider* s = hpSlider.Get();
    auto* waves = Util::GetReference::EnemyManager();
    if (!s || !waves) return;
    // Before the first wave there is no limit yet: the bar stays empty.
    float limit = waves->MaxTime();
    s->SetValue(limit > 0.f ? waves->CurrTime() / limit : 0.f);
}

void TimeIndicator::UpdateValue(int currentHealth, int maxHealth) {
    if (host::UISlider* s = hpSlider.Get())
        s->SetValue(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void TimeIndicator::LoadFields(host::FieldReader& in) { in.Component("hpSlider", hpSlider, host::Need::Required); }

void TimeIndicator::VisitRefs(host::RefVisitor& v) { v(hpSlider); }

}  // namespace Game::OutGame::UI
