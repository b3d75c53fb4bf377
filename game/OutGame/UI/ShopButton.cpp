/*
 * Opens and closes one of two panels, stat or perk as isStatus says, and closes the other on
 * opening. Each button listens to the other panel's event to learn that its own is no longer open.
 * LoadFields must run before Init, which picks the event by isStatus.
 */
#include "game/OutGame/UI/ShopButton.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

using Util::GetReference;

void ShopButton::Init() {
    isOn = false;
    if (host::UIButton* b = shopButton.Get()) b->OnClick().AddListener(*this, [this] { TurnOnOff(); });
    if (auto* events = GetReference::OutGameEvents()) {
        host::Event<bool>& other = isStatus ? events->TogglePerk : events->ToggleStat;
        other.AddListener(*this, [this](bool on) { SetIsOn(on); });
    }
}

void ShopButton::TurnOnOff() {
    const bool wasOn = isOn;
    isOn = !isOn;
    if (auto* events = GetReference::OutGameEvents()) {
        host::Event<bool>& mine = isStatus ? events->ToggleStat : events->TogglePerk;
        host::Event<bool>& other = isStatus ? events->TogglePerk : events->ToggleStat;
        // Opening stat sends ToggleStat(true), which clears the perk button's isOn, then
        // TogglePerk(false), which SetIsOn here ignores.
        if (wasOn) {
            mine.Invoke(false);
        } else {
            mine.Invoke(true);
            other.Invoke(false);
        }
    }
    if (auto* ui = GetReference::UIManager()) ui->SetCamera();
}

// Only the other panel's opening matters; its closing leaves this one as it is.
void ShopButton::SetIsOn(bool on) {
    if (on) isOn = false;
}

void ShopButton::LoadFields(host::FieldReader& in) {
    in.Component("shopButton", shopButton, host::Need::Required);
    in.Bool("isStatus", isStatus, host::Need::Required);
}

}  // namespace Game::OutGame::UI
