#pragma once
// Lets a finger or the mouse set a slider. A button on the slider's object
// takes the press, so hit testing and modal panels treat it as any button;
// while the button is held the slider follows the pointer along its track,
// a line `length` logical pixels long centred on the object (before its
// scale), and a knob, when one is named, sits at the value. Letting go ends
// the drag, which its listeners hear with the value it ended at.
#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Fresh.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UISlider.h"

namespace host {

class UISliderDrag : public ComponentOf<UISliderDrag> {
public:
    static constexpr std::string_view kTypeName = "UISliderDrag";

    UISliderDrag() { WantsStep(); }
    // A copy starts without listeners and not dragging.
    UISliderDrag(const UISliderDrag&) = default;

    UISlider* Slider() const { return slider_.Get(); }
    UIButton* Button() const { return button_.Get(); }
    float Length() const { return length_; }
    bool Dragging() const { return dragging_; }
    // The value at a logical point: its share of the way along the track.
    float ValueAt(Vec2 point) const;
    // Where the track runs on screen, in logical pixels: its two ends.
    Vec2 TrackStart() const;
    Vec2 TrackEnd() const;

    Event<float>& OnDragEnd() { return onDragEnd_; }

    void LoadFields(FieldReader& in) override;
    void VisitRefs(RefVisitor& v) override;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void Follow();
    void End();
    void PlaceKnob();

    Ref<UISlider> slider_;
    Ref<UIButton> button_;
    ObjectRef knob_;
    float length_ = 200.f;
    Fresh<bool> dragging_;
    Fresh<Event<float>> onDragEnd_;
};

}  // namespace host
