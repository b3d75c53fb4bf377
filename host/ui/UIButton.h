#pragma once
// A button widget. The platform layer (or a test) reports presses, releases
// and clicks; listeners hear them in that order. A button that is not
// interactable, or not live (disabled, or on a hidden object), ignores them.
#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Fresh.h"
#include "host/scene/Math.h"

namespace host {

class UIButton : public ComponentOf<UIButton> {
public:
    static constexpr std::string_view kTypeName = "UIButton";

    UIButton() = default;
    UIButton(const UIButton&) = default;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Between an accepted Press and the next Release.
    bool IsPressed() const { return pressed_; }

    void Press();
    // Always ends a press, so a button made non-interactable while held does
    // not stay stuck down; listeners hear it only while it can be used.
    void Release();
    void Click();
    // A press let go at once over the button: press, release, click. False,
    // and nothing heard, when the button does not take the press.
    bool Tap();

    // The area that takes presses, in logical pixels before the object's
    // scale applies; (0, 0) when not authored (see UIHitTest::ButtonRect).
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

    Event<>& OnPress() { return onPress_; }
    Event<>& OnRelease() { return onRelease_; }
    Event<>& OnClick() { return onClick_; }

    void LoadFields(FieldReader& in) override;

private:
    bool CanUse() const { return interactable_ && IsLive(); }

    bool interactable_ = true;
    Fresh<bool> pressed_;
    Vec2 size_{};
    // A copy starts without listeners: they belong to whoever added them to
    // the original.
    Fresh<Event<>> onPress_;
    Fresh<Event<>> onRelease_;
    Fresh<Event<>> onClick_;
};

}  // namespace host
