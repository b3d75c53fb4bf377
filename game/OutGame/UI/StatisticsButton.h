#pragma once
// The HUD's statistics button: opens the statistics panel, or closes it
// when it is open.
#include "host/content/FieldReader.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class StatisticsPanel;

class StatisticsButton : public host::ComponentOf<StatisticsButton> {
public:
    static constexpr std::string_view kTypeName = "StatisticsButton";

    void Init();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(button);
        v(panel);
    }

private:
    host::Ref<host::UIButton> button;
    host::Ref<StatisticsPanel> panel;
};

}  // namespace Game::OutGame::UI
