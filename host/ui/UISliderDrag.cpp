#include "host/ui/UISliderDrag.h"

#include <cmath>

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/Pointer.h"

namespace host {

Vec2 UISliderDrag::TrackStart() const {
    const Vec3 p = Object().Position();
    return {p.x - length_ * std::fabs(Object().LossyScale().x) / 2, p.y};
}

Vec2 UISliderDrag::TrackEnd() const {
    const Vec3 p = Object().Position();
    return {p.x + length_ * std::fabs(Object().LossyScale().x) / 2, p.y};
}

float UISliderDrag::ValueAt(Vec2 point) const {
    const Vec2 a = TrackStart(), b = TrackEnd();
    const float width = b.x - a.x;
    if (!(width > 0.f)) return 0.f;
    const float share = (point.x - a.x) / width;
    return share < 0.f ? 0.f : share > 1.f ? 1.f : share;
}

void UISliderDrag::Awake() {
    if (UIButton* b = button_.Get()) {
        b->OnPress().AddListener(*this, [this] {
            dragging_ = true;
            Follow();
        });
        // A release heard (over the track or off it) ends the drag where the
        // pointer let go.
        b->OnRelease().AddListener(*this, [this] {
            if (!dragging_) return;
            Follow();
            End();
        });
    }
    if (UISlider* s = slider_.Get()) s->OnValueChanged().AddListener(*this, [this](float) { PlaceKnob(); });
    PlaceKnob();
}

void UISliderDrag::Update(float) {
    if (!dragging_) return;
    const UIButton* b = button_.Get();
    // Let go without a word (the button was hidden or made unusable): the
    // drag ends where it stood.
    if (!b || !b->IsPressed()) {
        End();
        return;
    }
    Follow();
}

void UISliderDrag::Follow() {
    if (UISlider* s = slider_.Get()) s->SetValue(ValueAt(GetScene().Service<Pointer>().Position()));
}

void UISliderDrag::End() {
    dragging_ = false;
    const UISlider* s = slider_.Get();
    onDragEnd_.Invoke(s ? s->Value() : 0.f);
}

void UISliderDrag::PlaceKnob() {
    GameObject* knob = knob_.Get();
    const UISlider* s = slider_.Get();
    if (!knob || !s) return;
    // The knob is the object's child: its local position is before the scale.
    const Vec3 at = knob->LocalPosition();
    knob->SetLocalPosition({(s->Value() - 0.5f) * length_, at.y, at.z});
}

void UISliderDrag::LoadFields(FieldReader& in) {
    in.Component("slider", slider_, Need::Required);
    in.Component("button", button_, Need::Required);
    in.Object("knob", knob_);
    if (in.Float("length", length_, Need::Required) && !(length_ > 0.f)) {
        in.Error("length", "must be above 0");
        length_ = 200.f;
    }
}

void UISliderDrag::VisitRefs(RefVisitor& v) {
    v(slider_);
    v(button_);
    v(knob_);
}

}  // namespace host
