/*
 * Ties an on-screen control to one named setting, whichever kind of control it is. LoadSetting
 * reads the name, InitAll later starts the controls under a root, and Init joins the control to
 * the store and the screen layout. A press goes through Change to the store, and the store's
 * change event leads back to Refresh, so Change itself redraws nothing.
 */
#include "game/OutGame/UI/SettingControl.h"

#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"

namespace Game::OutGame::UI {

namespace {

// Calls `each` on an object's own controls before those of its children, and skips components
// already removed.
void Walk(host::GameObject& o, void (*each)(SettingControl&)) {
    for (auto& c : o.Components())
        if (auto* control = dynamic_cast<SettingControl*>(c.get()); control && !c->IsRemoved()) each(*control);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (host::GameObject* child = o.Child(i)) Walk(*child, each);
}

}  // namespace

void SettingControl::InitAll(host::GameObject& root) {
    Walk(root, [](SettingControl& c) { c.Init(); });
}

void SettingControl::Init() {
    if (initDone) return;
    initDone = true;
    if (SettingsStore* settings = Util::GetReference::Settings())
        settings->OnChanged().AddListener(*this, [this] { Refresh(); });
    // The layout's scale may change without the settings (a run's flag).
    GetScene().Service<host::ScreenLayout>().OnChanged().AddListener(*this, [this] { Refresh(); });
    // The listeners hear only later changes, so the first value is shown here.
    Refresh();
}

std::string SettingControl::Value() const {
    const SettingsStore* settings = Util::GetReference::Settings();
    return settings ? settings->Shown(setting) : std::string();
}

void SettingControl::Change(std::string_view value) {
    SettingsStore* settings = Util::GetReference::Settings();
    if (!settings) return;
    std::string error;
    if (!settings->Set(setting, value, error)) GetScene().GetLog().Write("Setting refused: " + error);
}

// Tries the value on a fresh GameSettings, so the live settings stay untouched and nothing is
// saved.
bool SettingControl::Takes(std::string_view value) const {
    GameSettings probe;
    std::string error;
    return probe.Set(setting, value, error);
}

// A name is unknown when default settings give an empty text for it; the error then lists the
// names that exist.
void SettingControl::LoadSetting(host::FieldReader& in) {
    if (!in.String("setting", setting, host::Need::Required)) return;
    if (GameSettings{}.Get(setting).empty()) {
        std::string all;
        for (std::string_view n : GameSettings::Names()) all += (all.empty() ? "" : ", ") + std::string(n);
        in.Error("setting", "there is no setting '" + setting + "' (" + all + ")");
    }
}

}  // namespace Game::OutGame::UI
