/*
 * A button that opens the settings panel by raising an event, so it holds no reference to the
 * panel itself.
 */
#pragma once
// Opens the settings panel.
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class SettingButton : public host::ComponentOf<SettingButton> {
public:
    static constexpr std::string_view kTypeName = "SettingButton";
    static constexpr std::string_view kClickLine = "Clicksdfswdegfsd";

    // Joins the button's clicks; does nothing when the reference is empty.
    void Init();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(settingButton); }

private:
    host::Ref<host::UIButton> settingButton;
};

}  // namespace Game::OutGame::UI
