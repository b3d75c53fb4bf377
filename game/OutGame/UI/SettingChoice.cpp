/*
 * Shows a setting as a row of buttons and sets it from them. A press goes from the listener added
 * in Awake to Change and so to the settings store; the pictures are not touched by the press
 * itself but by Refresh, once the store reports the change.
 */
#include "game/OutGame/UI/SettingChoice.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void SettingChoice::Awake() {
    // The value is copied into the listener, so the press does not depend on the option it came
    // from.
    for (const Option& o : options)
        if (host::UIButton* b = o.button.Get())
            b->OnClick().AddListener(*this, [this, value = o.value] { Change(value); });
}

std::string SettingChoice::Shown() const {
    for (const Option& o : options)
        if (const host::UIImage* image = o.image.Get(); image && image->Sprite() == chosenSprite) return o.value;
    return {};
}

// When no option has the value in force, all the pictures turn plain and Shown gives an empty
// text.
void SettingChoice::Refresh() {
    const std::string now = Value();
    for (const Option& o : options)
        if (host::UIImage* image = o.image.Get()) image->SetSprite(o.value == now ? chosenSprite : plainSprite);
}

void SettingChoice::LoadFields(host::FieldReader& in) {
    // Must come before the options, whose values are checked against this setting.
    LoadSetting(in);
    in.Records(
        "options",
        [this](host::FieldReader& r, size_t) {
            Option& o = options.emplace_back();
            if (r.String("value", o.value, host::Need::Required) && !setting.empty() && !Takes(o.value))
                r.Error("value", "the setting " + setting + " does not take '" + o.value + "'");
            r.Component("button", o.button, host::Need::Required);
            r.Component("image", o.image, host::Need::Required);
        },
        host::Need::Required);
    if (in.Sprite("chosenSprite", chosenSprite, host::Need::Required) && chosenSprite.empty())
        in.Error("chosenSprite", "must name a sprite");
    if (in.Sprite("plainSprite", plainSprite, host::Need::Required) && plainSprite.empty())
        in.Error("plainSprite", "must name a sprite");
}

void SettingChoice::VisitRefs(host::RefVisitor& v) {
    for (Option& o : options) {
        v(o.button);
        v(o.image);
    }
}

}  // namespace Game::OutGame::UI
