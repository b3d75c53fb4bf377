#pragma once
// A switch of an on/off setting: a press turns it over; its picture and its
// caption say which way it stands.
#include <string>

#include "game/OutGame/UI/SettingControl.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class SettingToggle : public host::ComponentOf<SettingToggle, SettingControl> {
public:
    static constexpr std::string_view kTypeName = "SettingToggle";

    SettingToggle() = default;
    SettingToggle(const SettingToggle&) = default;

    // Anything other than "on" counts as off, including the empty text when there is no settings
    // store.
    bool IsOn() const { return Value() == "on"; }
    host::UIButton* Button() const { return button.Get(); }
    void Refresh() override;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Awake() override;

private:
    host::Ref<host::UIButton> button;
    host::Ref<host::UIImage> image;
    host::Ref<host::UILabel> caption;
    std::string onSprite, offSprite;
    std::string onText = "ON", offText = "OFF";
};

}  // namespace Game::OutGame::UI
