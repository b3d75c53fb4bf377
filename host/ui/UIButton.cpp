/*
 * Turns reported presses, releases and clicks into events, with a pressed flag that pairs each
 * release with an accepted press. The flag changes before listeners run, so they see the new
 * state.
 */
#include "host/ui/UIButton.h"

#include "host/content/FieldReader.h"

namespace host {

void UIButton::Press() {
    if (!CanUse() || pressed_) return;
    pressed_ = true;
    onPress_.Invoke();
}

void UIButton::Release() {
    if (!pressed_) return;
    pressed_ = false;
    if (CanUse()) onRelease_.Invoke();
}

void UIButton::Click() {
    if (CanUse()) onClick_.Invoke();
}

bool UIButton::Tap() {
    Press();
    // Press returns nothing, so the flag shows whether the button is down.
    if (!pressed_) return false;
    Release();
    Click();
    return true;
}

void UIButton::LoadFields(FieldReader& in) {
    in.Bool("interactable", interactable_);
    Vec3 size{};
    if (!in.Vector("size", size)) return;
    if (!(size.x > 0.f && size.y > 0.f))
        in.Error("size", "must be a width and a height above 0");
    else
        size_ = {size.x, size.y};
}

}  // namespace host
