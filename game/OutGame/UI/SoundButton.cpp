/*
 * Flips the sound setting in OutGameVariables on each click and shows the picture that goes with
 * it. Without those variables Init draws the sound as on, and a click changes neither setting nor
 * picture.
 */
#include "game/OutGame/UI/SoundButton.h"

#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void SoundButton::Init() {
    if (host::UIButton* b = button.Get()) b->OnClick().AddListener(*this, [this] { ToggleSound(); });
    const auto* vars = Util::GetReference::OutGameVariables();
    SetSprite(vars ? vars->SoundOn : true);
}

void SoundButton::SetSprite(bool soundOn) {
    if (host::UIImage* image = buttonImage.Get()) image->SetSprite(soundOn ? soundOnSprite : soundOffSprite);
}

void SoundButton::ToggleSound() {
    auto* vars = Util::GetReference::OutGameVariables();
    if (!vars) return;
    // Read once, before ChangeSound: setting and picture both take the opposite of this one value,
    // so a change of SoundOn inside the call cannot turn the picture round.
    const bool s = vars->SoundOn;
    vars->ChangeSound(!s);
    SetSprite(!s);
}

void SoundButton::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("button", button, Need::Required);
    in.Component("buttonImage", buttonImage, Need::Required);
    if (in.Sprite("soundOnSprite", soundOnSprite, Need::Required) && soundOnSprite.empty())
        in.Error("soundOnSprite", "must name a sprite");
    if (in.Sprite("soundOffSprite", soundOffSprite, Need::Required) && soundOffSprite.empty())
        in.Error("soundOffSprite", "must name a sprite");
}

}  // namespace Game::OutGame::UI
