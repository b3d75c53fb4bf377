/*
 * Fills a slider with the elapsed share of the running wave's time and puts the seconds left on a
 * label. Start empties the bar; from then on Update polls the enemy manager and passes its limit
 * and elapsed time to SecondsLeftText.
 */
#include "game/OutGame/UI/TimeIndicator.h"

#include <algorithm>
#include <cmath>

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
    if (host::UILabel* label = secondsText.Get()) {
        std::string text = SecondsLeftText(limit, waves->CurrTime());
        // The text changes about once a second, so the label is left alone in between.
        if (label->Text() != text) label->SetText(std::move(text));
    }
}

std::string TimeIndicator::SecondsLeftText(float limit, float elapsed) {
    if (!(limit > 0.f)) return "";
    // With a limit of 60 and 18.3 elapsed, 41.7 is left and reads "42s"; past the limit, max holds
    // it at "0s".
    return std::to_string(static_cast<int>(std::ceil(std::max(0.f, limit - elapsed)))) + "s";
}

void TimeIndicator::UpdateValue(int currentHealth, int maxHealth) {
    if (host::UISlider* s = hpSlider.Get())
        s->SetValue(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void TimeIndicator::LoadFields(host::FieldReader& in) {
    in.Component("hpSlider", hpSlider, host::Need::Required);
    in.Component("secondsText", secondsText);
}

void TimeIndicator::VisitRefs(host::RefVisitor& v) {
    v(hpSlider);
    v(secondsText);
}

}  // namespace Game::OutGame::UI
