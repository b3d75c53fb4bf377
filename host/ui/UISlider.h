#pragma once
// A slider widget with a value from 0 to 1 (a volume, a progress bar).
#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Fresh.h"

namespace host {

class UISlider : public ComponentOf<UISlider> {
public:
    static constexpr std::string_view kTypeName = "UISlider";

    UISlider() = default;
    UISlider(const UISlider&) = default;

    float Value() const { return value_; }
    // Clamped to 0..1 (NaN counts as 0). Listeners hear only real changes.
    void SetValue(float v);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    void LoadFields(FieldReader& in) override;

private:
    float value_ = 0.f;
    // A copy starts without listeners: they belong to whoever added them to
    // the original, not to the copy.
    Fresh<Event<float>> onValueChanged_;
};

}  // namespace host
