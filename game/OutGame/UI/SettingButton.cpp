/*
 * A press on the button sends ToggleSetting(true), which the settings panel hears and opens on.
 * Init adds the listeners, so LoadFields must have read the button first.
 */
#include "game/OutGame/UI/SettingButton.h"

#include <string>

#include "game/OutGame/OutGameEvents.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

void SettingButton::Init() {
    host::UIButton* b = settingButton.Get();
    if (!b) return;
    // The events are looked up at each press, not kept from Init; without them the press opens
    // nothing.
    b->OnClick().AddListener(*this, [] {
        if (auto* events = Util::GetReference::OutGameEvents()) events->ToggleSetting.Invoke(true);
    });
    b->OnClick().AddListener(*this, [this] { GetScene().GetLog().Write(std::string(kClickLine)); });
}

void SettingButton::LoadFields(host::FieldReader& in) {
    in.Component("settingButton", settingButton, host::Need::Required);
}

}  // namespace Game::OutGame::UI
