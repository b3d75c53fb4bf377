#pragma once
// A control of one setting on screen (a switch, a choice of values, a
// stepper, a slider): it changes the setting through the settings store,
// which applies and saves it, and shows the setting's value whenever it
// changes, by a press here or from anywhere else (an action, another
// control of the same setting). The kinds below say how it looks.
#include <string>
#include <string_view>

#include "host/scene/Component.h"
#include "host/scene/Fresh.h"

namespace host {
class GameObject;
}

namespace Game::OutGame {
class SettingsStore;
}

namespace Game::OutGame::UI {

class SettingControl : public host::Component {
public:
    // Joins the store's changes and shows the value; once only. The
    // interface's start calls it for every control under its root.
    void Init();
    // Shows the setting's value as it stands.
    virtual void Refresh() = 0;

    // The setting's value in its text form ("x10", "40", "on"); empty
    // without settings.
    std::string Value() const;

    // Init of every control under `root`, in the order of the object tree.
    static void InitAll(host::GameObject& root);

protected:
    SettingControl() = default;
    SettingControl(const SettingControl&) = default;

    // Sets the value as a player's press does: logged, applied and saved; a
    // refused value is logged and changes nothing.
    void Change(std::string_view value);
    // Reads the "setting" field and checks it names a setting.
    void LoadSetting(host::FieldReader& in);
    // Whether the setting takes `value` (checked against the defaults).
    bool Takes(std::string_view value) const;

    std::string setting;

private:
    host::Fresh<bool> initDone;
};

}  // namespace Game::OutGame::UI
