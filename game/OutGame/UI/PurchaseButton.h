#pragma once
// The buy button of a shop element: a press buys at once, and holding it buys
// again after a second and from then on ten times a second, in scaled time,
// until it is released. The element listens to Pressed().
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Event.h"
#include "host/scene/Ref.h"
#include "host/scene/Routine.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class PurchaseButton : public host::ComponentOf<PurchaseButton> {
public:
    static constexpr std::string_view kTypeName = "PurchaseButton";
    // The wait before the first repeat, and between repeats once the hold
    // has lasted longer than kHoldBeforeFast.
    static constexpr float kFirstWait = 1.f;
    static constexpr float kFastWait = 0.1f;
    static constexpr float kHoldBeforeFast = 1.f;

    PurchaseButton() { WantsStep(); }
    // A copy starts idle and without listeners: they belong to the original's
    // element.
    PurchaseButton(const PurchaseButton& o) : ComponentOf(o), button(o.button) {}

    void Init();
    void OnPointerDown();
    // Ends every repeat of this button, also one started by a second press.
    void OnPointerUp();

    host::Event<>& Pressed() { return pressed; }
    bool ButtonPressed() const { return buttonPressed; }
    host::UIButton* Button() const { return button.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(button); }

protected:
    // Hears the press and release of its button from the moment it exists.
    void Awake() override;
    void Update(float dt) override;

private:
    host::Routine InvokePerSecond();

    host::Ref<host::UIButton> button;
    bool buttonPressed = false;
    float pressedTime = 0.f;
    float count = kFirstWait;
    host::Event<> pressed;
};

}  // namespace Game::OutGame::UI
