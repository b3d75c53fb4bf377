#pragma once
// The settings panel: shown and hidden by the settings toggle, holding the
// sound switch and a close button.
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class SoundButton;

class SettingPanel : public host::ComponentOf<SettingPanel> {
public:
    static constexpr std::string_view kTypeName = "SettingPanel";

    void Init();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(soundButton);
        v(exitButton);
    }

private:
    host::Ref<SoundButton> soundButton;
    host::Ref<host::UIButton> exitButton;
};

}  // namespace Game::OutGame::UI
