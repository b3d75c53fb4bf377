/*
 * Turns an on/off setting over at a press and shows which way it stands. The press only asks for
 * the opposite value through Change; the picture and caption follow in Refresh when the store
 * reports the change, so a refused press leaves them as they were.
 */
#include "game/OutGame/UI/SettingToggle.h"

#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void SettingToggle::Awake() {
    // The state is read at the press, so a change made elsewhere since the last one is taken into
    // account.
    if (host::UIButton* b = button.Get()) b->OnClick().AddListener(*this, [this] { Change(IsOn() ? "off" : "on"); });
}

void SettingToggle::Refresh() {
    const bool on = IsOn();
    if (host::UIImage* i = image.Get()) i->SetSprite(on ? onSprite : offSprite);
    if (host::UILabel* l = caption.Get()) l->SetText(on ? onText : offText);
}

void SettingToggle::LoadFields(host::FieldReader& in) {
    using host::Need;
    LoadSetting(in);
    // Both words must be accepted, since a press may send either.
    if (!setting.empty() && !(Takes("on") && Takes("off")))
        in.Error("setting", "the setting " + setting + " is not switched on and off");
    in.Component("button", button, Need::Required);
    in.Component("image", image, Need::Required);
    in.Component("caption", caption);
    if (in.Sprite("onSprite", onSprite, Need::Required) && onSprite.empty()) in.Error("onSprite", "must name a sprite");
    if (in.Sprite("offSprite", offSprite, Need::Required) && offSprite.empty())
        in.Error("offSprite", "must name a sprite");
    in.String("onText", onText);
    in.String("offText", offText);
}

void SettingToggle::VisitRefs(host::RefVisitor& v) {
    v(button);
    v(image);
    v(caption);
}

}  // namespace Game::OutGame::UI
