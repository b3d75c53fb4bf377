#include "game/OutGame/Settings/SettingsStore.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/CompanionFile.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/draw/EffectLevel.h"
#include "host/ui/ScreenLayout.h"
#include "host/scene/Scene.h"

namespace Game::OutGame {

void SettingsStore::Load(Save::SaveManager& saves) {
    GameSettings read;
    Save::CompanionFile::Read(saves, kFileName, "Settings file", "using the defaults",
                              [&](const std::string& text, std::string& error) {
                                  return GameSettings::FromJson(text, read, error);
                              });
    // A file that could not be read leaves `read` at the defaults.
    current_ = read;
    loaded_ = true;
    Apply();
}

bool SettingsStore::Set(std::string_view name, std::string_view value, std::string& error) {
    GameSettings next = current_;
    if (!next.Set(name, value, error)) return false;
    const bool differs = next != current_;
    current_ = next;
    scene_.GetLog().Write("Setting " + std::string(name) + " = " + current_.Get(name));
    if (!differs) return true;
    changed_ = true;
    Apply();
    auto* root = Util::GetReference::OutGameManager();
    if (root && root->SaveManager() && root->SaveManager()->IsLoaded()) root->SaveManager()->Save();
    return true;
}

void SettingsStore::Apply() {
    constexpr float kPercent = 100.f;
    scene_.Service<host::AudioSystem>().SetLevels(static_cast<float>(current_.musicVolume) / kPercent,
                                                  static_cast<float>(current_.effectsVolume) / kPercent);
    scene_.Service<host::EffectLevel>().SetReduced(current_.reducedEffects);
    scene_.Service<host::ScreenLayout>().SetUiScale(static_cast<float>(current_.uiScale) / kPercent);
    // Amounts already on screen follow a change of notation at once.
    auto* ui = Util::GetReference::UIManager();
    if (!ui || !ui->IsInit()) return;
    if (auto* events = Util::GetReference::OutGameEvents()) events->UpdateCoin.Invoke();
    if (auto* panel = ui->GetStatPanel())
        for (const auto& ref : panel->Elements())
            if (auto* row = ref.Get()) row->UpdateDisplay();
}

std::optional<std::string> SettingsStore::TextForSave() {
    if (!loaded_ || !changed_) return std::nullopt;
    changed_ = false;
    return current_.ToJson();
}

}  // namespace Game::OutGame
