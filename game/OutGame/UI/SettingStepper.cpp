/*
 * Moves a whole-number setting up and down a grid of multiples of step. A press goes through
 * StepBy, which works out the next value from the setting as it stands and hands it to Change;
 * Refresh then writes the label and dims a button at its end of the range. No value is kept here:
 * Current reads it afresh from the setting each time.
 */
#include "game/OutGame/UI/SettingStepper.h"

#include <algorithm>
#include <charconv>

#include "game/OutGame/UI/HudFeedback.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/ui/UIImage.h"

namespace Game::OutGame::UI {

int SettingStepper::Current() const {
    const std::string text = Value();
    // Starts at least, which remains the result when the text holds no number.
    int v = least;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

void SettingStepper::Awake() {
    if (host::UIButton* b = minus.Get()) b->OnClick().AddListener(*this, [this] { StepBy(-1); });
    if (host::UIButton* b = plus.Get()) b->OnClick().AddListener(*this, [this] { StepBy(1); });
}

// With a step of 25, 30 goes up to (30 / 25 + 1) * 25 = 50 and down to (54 / 25 - 1) * 25 = 25. On
// the grid it moves a full step: 50 goes to 75 or 25.
void SettingStepper::StepBy(int sign) {
    const int now = Current();
    // From a value between the steps the first press lands on a step.
    int next = sign > 0 ? (now / step + 1) * step : ((now + step - 1) / step - 1) * step;
    // An end of the range need not be a multiple of step: with a step of 25 and a most of 90, 75
    // goes up to 100 and is held to 90; from there minus leads back to 75.
    next = std::clamp(next, least, most);
    // At an end the value does not move, and nothing is sent to the store.
    if (next != now) Change(std::to_string(next));
}

void SettingStepper::Dim(host::UIButton* button, bool dimmed) {
    if (!button) return;
    button->SetInteractable(!dimmed);
    // The alpha is set, not multiplied, so dimming a button again does not fade it further, and
    // undimming puts it at 1.
    const float alpha = dimmed ? kDimmed : 1.f;
    auto fade = [alpha](host::GameObject& o) {
        if (auto* image = o.GetComponent<host::UIImage>()) {
            host::Colour c = image->GetColour();
            c.a = alpha;
            image->SetColour(c);
        }
        if (auto* label = o.GetComponent<host::UILabel>()) {
            host::Colour c = label->GetColour();
            c.a = alpha;
            label->SetColour(c);
        }
    };
    host::GameObject& o = button->Object();
    fade(o);
    // Reaches the button's direct children, such as a caption, but nothing deeper.
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (host::GameObject* child = o.Child(i)) fade(*child);
}

void SettingStepper::Refresh() {
    const int now = Current();
    if (host::UILabel* l = valueLabel.Get()) l->SetText(HudFeedback::Fill(format, "value", std::to_string(now)));
    Dim(minus.Get(), now <= least);
    Dim(plus.Get(), now >= most);
}

void SettingStepper::LoadFields(host::FieldReader& in) {
    using host::Need;
    LoadSetting(in);
    in.Component("minus", minus, Need::Required);
    in.Component("plus", plus, Need::Required);
    in.Component("value", valueLabel, Need::Required);
    in.String("format", format);
    // StepBy divides by step, so zero must not get through; after the error, loading goes on with
    // 1.
    if (in.Int("step", step) && step < 1) {
        in.Error("step", "must be 1 or more");
        step = 1;
    }
    const bool haveLeast = in.Int("min", least, Need::Required);
    const bool haveMost = in.Int("max", most, Need::Required);
    if (setting.empty() || !haveLeast || !haveMost) return;
    if (!Takes(std::to_string(least))) in.Error("min", "the setting " + setting + " does not take " + std::to_string(least));
    if (!Takes(std::to_string(most))) in.Error("max", "the setting " + setting + " does not take " + std::to_string(most));
    if (most <= least) in.Error("max", "must be above min");
}

void SettingStepper::VisitRefs(host::RefVisitor& v) {
    v(minus);
    v(plus);
    v(valueLabel);
}

}  // namespace Game::OutGame::UI
