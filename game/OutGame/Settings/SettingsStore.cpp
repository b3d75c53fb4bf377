#include "game/OutGame/Settings/SettingsStore.h"

#include <cmath>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/CompanionFile.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/draw/EffectLevel.h"
#include "host/scene/Scene.h"
#include "host/system/Files.h"
#include "host/ui/ScreenLayout.h"

namespace Game::OutGame {

void SettingsStore::Load(Save::SaveManager& saves) {
    GameSettings read;
    std::vector<std::string> dropped;
    std::string readText;
    const auto outcome = Save::CompanionFile::Read(saves, kFileName, "Settings file", "using the defaults",
                                                   [&](const std::string& text, std::string& error) {
                                                       readText = text;
                                                       return GameSettings::FromJsonKeepingGood(text, read, dropped,
                                                                                                error);
                                                   });
    if ((outcome == Save::CompanionFile::Outcome::Loaded || outcome == Save::CompanionFile::Outcome::LoadedBackup) &&
        !dropped.empty()) {
        // The next save writes the file without them; what it held is kept beside it.
        const std::string file = saves.CompanionPath(kFileName);
        const std::string aside = saves.AsideName(file);
        std::string error, fields;
        for (const std::string& d : dropped) fields += (fields.empty() ? "" : "; ") + d;
        const bool kept = saves.SavingEnabled() && host::Files::WritePrivate(aside, readText, error);
        saves.Log("Settings file " + file + ": dropped what no game writes (" + fields + "), kept the other settings" +
                  (kept ? "; the file as it was is kept as " + aside : std::string()));
        changed_ = true;
    }
    // A file that could not be read leaves `read` at the defaults.
    current_ = read;
    loaded_ = true;
    Apply();
}

namespace {

constexpr float kPercent = 100.f;

int PercentInUse(host::Scene& scene) {
    return static_cast<int>(std::lround(scene.Service<host::ScreenLayout>().UiScale() * kPercent));
}

}  // namespace

std::string SettingsStore::Shown(std::string_view name) const {
    if (name == GameSettings::kUiScaleName) return std::to_string(PercentInUse(scene_));
    return current_.Get(name);
}

bool SettingsStore::Set(std::string_view name, std::string_view value, std::string& error) {
    GameSettings next = current_;
    if (!next.Set(name, value, error)) return false;
    // An interface size chosen here goes to the layout even when the file
    // already says it: the size in use may be another run's flag.
    const bool scaleChosen = name == GameSettings::kUiScaleName && PercentInUse(scene_) != next.uiScale;
    if (scaleChosen) appliedUiScale_ = 0;
    const bool differs = next != current_ || previewed_ || scaleChosen;
    previewed_ = false;
    current_ = next;
    scene_.GetLog().Write("Setting " + std::string(name) + " = " + current_.Get(name));
    if (!differs) return true;
    changed_ = true;
    Apply();
    auto* root = Util::GetReference::OutGameManager();
    if (root && root->SaveManager() && root->SaveManager()->IsLoaded()) root->SaveManager()->Save();
    return true;
}

bool SettingsStore::Preview(std::string_view name, std::string_view value, std::string& error) {
    GameSettings next = current_;
    if (!next.Set(name, value, error)) return false;
    const bool scaleChosen = name == GameSettings::kUiScaleName && PercentInUse(scene_) != next.uiScale;
    if (scaleChosen) appliedUiScale_ = 0;
    if (next == current_ && !scaleChosen) return true;
    current_ = next;
    changed_ = true;
    previewed_ = true;
    Apply();
    return true;
}

void SettingsStore::Apply() {
    scene_.Service<host::AudioSystem>().SetLevels(static_cast<float>(current_.musicVolume) / kPercent,
                                                  static_cast<float>(current_.effectsVolume) / kPercent);
    scene_.Service<host::EffectLevel>().SetReduced(current_.reducedEffects);
    // The scale goes to the layout only when it is new: `--ui-scale` set the
    // layout's own for this run, and a change of any other setting keeps it.
    if (appliedUiScale_ != current_.uiScale) {
        scene_.Service<host::ScreenLayout>().SetUiScale(static_cast<float>(current_.uiScale) / kPercent);
        appliedUiScale_ = current_.uiScale;
    }
    // Amounts already on screen follow a change of notation at once; the
    // interface's own listeners refresh the rest.
    auto* ui = Util::GetReference::UIManager();
    if (!ui || !ui->IsInit()) return;
    if (auto* events = Util::GetReference::OutGameEvents()) {
        events->UpdateCoin.Invoke();
        events->UpdateGem.Invoke();
    }
    onChanged_.Invoke();
}

std::optional<Save::TextMaker> SettingsStore::TextForSave(std::string_view) {
    if (!loaded_ || !changed_) return std::nullopt;
    changed_ = false;
    return [settings = current_] { return settings.ToJson(); };
}

}  // namespace Game::OutGame
