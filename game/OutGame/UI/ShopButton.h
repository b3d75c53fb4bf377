#pragma once
// Opens and closes one shop panel. Opening one panel closes the other, and
// the camera moves so the battlefield stays in view above an open panel.
#include "host/scene/Component.h"
#include "host/scene/Fresh.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class ShopButton : public host::ComponentOf<ShopButton> {
public:
    static constexpr std::string_view kTypeName = "ShopButton";

    ShopButton() = default;
    ShopButton(const ShopButton&) = default;

    void Init();
    void TurnOnOff();
    // Hears the other panel's toggle: its opening closed this one.
    void SetIsOn(bool on);

    bool IsOn() const { return isOn; }
    bool IsStatus() const { return isStatus; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(shopButton); }

private:
    host::Ref<host::UIButton> shopButton;
    bool isStatus = true;
    host::Fresh<bool> isOn;
};

}  // namespace Game::OutGame::UI
