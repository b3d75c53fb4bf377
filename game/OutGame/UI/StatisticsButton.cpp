/*
 * Turns a click into a ToggleStatistics event asking for the opposite of what the panel shows; the
 * panel hears it and shows or hides itself.
 */
#include "game/OutGame/UI/StatisticsButton.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/UI/StatisticsPanel.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void StatisticsButton::Init() {
    host::UIButton* b = button.Get();
    if (!b) return;
    b->OnClick().AddListener(*this, [this] {
        // Asked at each click, since the panel can also be closed by its own button. No panel
        // counts as hidden.
        const StatisticsPanel* p = panel.Get();
        if (auto* events = Util::GetReference::OutGameEvents()) events->ToggleStatistics.Invoke(!(p && p->Shown()));
    });
}

void StatisticsButton::LoadFields(host::FieldReader& in) {
    in.Component("button", button, host::Need::Required);
    in.Component("panel", panel, host::Need::Required);
}

}  // namespace Game::OutGame::UI
