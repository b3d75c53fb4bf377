#pragma once
// The settings of the running game: read from "settings.json" at start,
// applied where they take effect headless (the audio levels, the effect
// level, the notation of every amount shown), and written with the next save
// after a change. A file that is missing or broken means the defaults, with
// one log line; it never stands in the way of a save.
#include <optional>
#include <string>
#include <string_view>

#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "host/scene/Event.h"

namespace host {
class Scene;
}

namespace Game::OutGame {

class SettingsStore : public Save::SaveCompanion {
public:
    static constexpr std::string_view kFileName = "settings.json";

    explicit SettingsStore(host::Scene& scene) : scene_(scene) {}

    // Reads the file beside the saves (or keeps the defaults) and applies it.
    void Load(Save::SaveManager& saves);
    const GameSettings& Current() const { return current_; }
    // A setting's value as the game uses it now, in its text form: the
    // interface size is the layout's (a run's `--ui-scale` may have put
    // another there than the file's), every other the stored one.
    std::string Shown(std::string_view name) const;

    // Changes one setting by name (see GameSettings::Set), applies it, logs
    // it and saves. False with `error` and nothing changed for a bad value.
    bool Set(std::string_view name, std::string_view value, std::string& error);
    // Shows a value at once, as a slider being dragged does, without a log
    // line or a save of its own: the next save keeps it, and a Set of the
    // value it ends at says so and saves. False, nothing changed, for a bad value.
    bool Preview(std::string_view name, std::string_view value, std::string& error);
    // Applies the settings to the scene's services, refreshes the amounts on
    // screen, and tells the listeners (the panels and rows that show them).
    void Apply();
    // Heard after every change has taken effect, previews included.
    host::Event<>& OnChanged() { return onChanged_; }

    std::string_view FileName() const override { return kFileName; }
    // Only after a change: an untouched game keeps no settings file.
    std::optional<Save::TextMaker> TextForSave(std::string_view saveMark) override;

private:
    host::Scene& scene_;
    GameSettings current_;
    bool loaded_ = false;
    bool changed_ = false;
    bool previewed_ = false;  // a value shown that no Set has said and saved yet
    int appliedUiScale_ = 0;  // the scale last given to the layout; 0 before the first
    host::Event<> onChanged_;
};

}  // namespace Game::OutGame
