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
    if (!pressed_) return false;
    Release();
    Click();
    return true;
}

void UIButton::LoadFields(FieldReader& in) { in.Bool("interactable", interactable_); }

}  // namespace host
