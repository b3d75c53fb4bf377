#pragma once
// A row of buttons, one value of a setting each (x1 / x10 / MAX, the three
// notations): a press sets that value, and the button of the value in force
// shows the chosen picture, the others the plain one.
#include <deque>
#include <string>

#include "game/OutGame/UI/SettingControl.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"

namespace Game::OutGame::UI {

class SettingChoice : public host::ComponentOf<SettingChoice, SettingControl> {
public:
    static constexpr std::string_view kTypeName = "SettingChoice";

    struct Option {
        std::string value;
        host::Ref<host::UIButton> button;
        host::Ref<host::UIImage> image;  // the button's picture
    };

    SettingChoice() = default;
    // A copy's buttons hear nothing yet: its own Init joins them.
    SettingChoice(const SettingChoice&) = default;

    const std::deque<Option>& Options() const { return options; }
    // The value whose button shows the chosen picture; empty for none.
    std::string Shown() const;
    void Refresh() override;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Awake() override;

private:
    // A deque: the content loader fills each option's references where it
    // stands, so an option must not move once read.
    std::deque<Option> options;
    std::string chosenSprite;
    std::string plainSprite;
};

}  // namespace Game::OutGame::UI
