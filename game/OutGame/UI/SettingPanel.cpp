#include "game/OutGame/UI/SettingPanel.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/UI/SoundButton.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void SettingPanel::Init() {
    auto* events = Util::GetReference::OutGameEvents();
    if (events) events->ToggleSetting.AddListener(*this, [this](bool on) { Object().SetActive(on); });
    if (SoundButton* sound = soundButton.Get()) sound->Init();
    if (host::UIButton* exit = exitButton.Get())
        exit->OnClick().AddListener(*this, [] {
            if (auto* e = Util::GetReference::OutGameEvents()) e->ToggleSetting.Invoke(false);
        });
}

void SettingPanel::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("soundButton", soundButton, Need::Required);
    in.Component("exitButton", exitButton, Need::Required);
}

}  // namespace Game::OutGame::UI
