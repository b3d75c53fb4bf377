/*
 * Holds a slider's value within 0 to 1 and tells listeners when it changes.
 */
#include "host/ui/UISlider.h"

#include "host/content/FieldReader.h"

namespace host {

namespace {
float Clamp01(float v) {
    if (!(v > 0.f)) return 0.f;  // also NaN
    return v < 1.f ? v : 1.f;
}
}  // namespace

void UISlider::SetValue(float v) {
    v = Clamp01(v);
    // Compared after clamping, so 1.7 on a full slider is silent.
    if (v == value_) return;
    value_ = v;
    onValueChanged_.Invoke(value_);
}

void UISlider::LoadFields(FieldReader& in) {
    float v = value_;
    if (!in.Float("value", v)) return;
    if (!(v >= 0.f && v <= 1.f)) in.Error("value", "must be between 0 and 1");
    // Set directly, so loading notifies nobody.
    value_ = Clamp01(v);
}

}  // namespace host
