#include "host/ui/UIButton.h"

#include "host/FieldReader.h"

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

void UIButton::LoadFields(FieldReader& in) { in.Bool("interactable", interactable_); }

}  // namespace host
