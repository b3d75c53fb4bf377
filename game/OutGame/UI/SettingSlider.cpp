/*
 * Maps a slider's share of its travel to a whole number between least and most, and back. While
 * the slider moves, its listener shows the value and passes it to the store as a preview; letting
 * go sends it through Change. Refresh goes the other way, from the setting to the slider and
 * label, with the following flag keeping the two directions apart.
 */
#include "game/OutGame/UI/SettingSlider.h"

#include <charconv>
#include <cmath>

#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

// Rounds to the nearest whole number, halves away from zero: from 10 to 60, a share of 0.25 is
// 12.5 steps, so 13, and the value is 23.
int SettingSlider::ValueOf(float share) const {
    return least + static_cast<int>(std::lround(static_cast<double>(share) * (most - least)));
}

void SettingSlider::Awake() {
    host::UISliderDrag* d = drag.Get();
    if (!d) return;
    if (host::UISlider* s = d->Slider())
        s->OnValueChanged().AddListener(*this, [this](float share) {
            if (following) return;
            const int value = ValueOf(share);
            ShowValue(value);
            if (SettingsStore* settings = Util::GetReference::Settings()) {
                std::string error;
                // A refused preview is dropped without a log line; the text in error is not used.
                settings->Preview(setting, std::to_string(value), error);
            }
        });
    d->OnDragEnd().AddListener(*this, [this](float share) { Change(std::to_string(ValueOf(share))); });
}

void SettingSlider::ShowValue(int value) {
    if (host::UILabel* l = valueLabel.Get()) l->SetText(HudFeedback::Fill(format, "value", std::to_string(value)));
}

void SettingSlider::Refresh() {
    const std::string text = Value();
    int value = least;
    // Text that is not a number leaves the value at least, as does the empty text of a missing
    // store.
    std::from_chars(text.data(), text.data() + text.size(), value);
    ShowValue(value);
    host::UISliderDrag* d = drag.Get();
    host::UISlider* s = d ? d->Slider() : nullptr;
    if (!s) return;
    following = true;
    // The inverse of ValueOf: 45 in a range from 20 to 120 gives 25 / 100, a share of 0.25. The
    // flag must surround this call, or a value event raised by it would be previewed as if the
    // player had moved the slider.
    s->SetValue(static_cast<float>(value - least) / static_cast<float>(most - least));
    following = false;
}

void SettingSlider::LoadFields(host::FieldReader& in) {
    using host::Need;
    LoadSetting(in);
    in.Component("drag", drag, Need::Required);
    in.Component("value", valueLabel, Need::Required);
    in.String("format", format);
    const bool haveLeast = in.Int("min", least, Need::Required);
    const bool haveMost = in.Int("max", most, Need::Required);
    if (setting.empty() || !haveLeast || !haveMost) return;
    if (!Takes(std::to_string(least))) in.Error("min", "the setting " + setting + " does not take " + std::to_string(least));
    if (!Takes(std::to_string(most))) in.Error("max", "the setting " + setting + " does not take " + std::to_string(most));
    if (most <= least) {
        in.Error("max", "must be above min");
        // Keeps the range at least 1 wide after the error, since Refresh divides by it.
        most = least + 1;
    }
}

void SettingSlider::VisitRefs(host::RefVisitor& v) {
    v(drag);
    v(valueLabel);
}

}  // namespace Game::OutGame::UI
