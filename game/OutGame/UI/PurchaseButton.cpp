#include "game/OutGame/UI/PurchaseButton.h"

#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void PurchaseButton::Awake() {
    if (host::UIButton* b = button.Get()) {
        b->OnPress().AddListener(*this, [this] { OnPointerDown(); });
        b->OnRelease().AddListener(*this, [this] { OnPointerUp(); });
    }
}

void PurchaseButton::Init() {
    pressed = host::Event<>{};
    buttonPressed = false;
    pressedTime = 0.f;
    count = kFirstWait;
}

void PurchaseButton::OnPointerDown() {
    buttonPressed = true;
    StartRoutine(InvokePerSecond());
}

void PurchaseButton::OnPointerUp() {
    StopAllRoutines();
    buttonPressed = false;
    pressedTime = 0.f;
    count = kFirstWait;
}

// Runs before the frame's routines, so the wait that starts in the frame the
// hold passes one second is already the short one.
void PurchaseButton::Update(float dt) {
    if (!buttonPressed) return;
    pressedTime += dt;
    if (pressedTime > kHoldBeforeFast) count = kFastWait;
}

host::Routine PurchaseButton::InvokePerSecond() {
    while (buttonPressed) {
        pressed.Invoke();
        co_await host::WaitSeconds{count};
    }
}

void PurchaseButton::LoadFields(host::FieldReader& in) { in.Component("button", button, host::Need::Required); }

}  // namespace Game::OutGame::UI
