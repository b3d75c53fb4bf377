/*
 * Turns one key press into at most one action, tried in a fixed order: scroll the top scrollable
 * panel, tap a button from the key's list, or, for M, flip the sound. The first that works writes
 * its log line and returns true; one that can't be done falls through to the next. Buttons are
 * found by path anew on each press, so no pointer into the scene is held between presses.
 */
#include "app/common/KeyControls.h"

#include <cmath>

#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/SoundButton.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/system/Log.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIScroller.h"

namespace app {

using Game::Util::GetReference;

namespace {

// Walks up the parents and puts each name in front: Close under Settings under UI gives
// "UI/Settings/Close", the same form that TapButton looks up.
std::string PathOf(const host::GameObject& object) {
    std::string path = object.Name();
    for (const host::GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

}  // namespace

// A missing object, or one without a UIButton, gives false without a log line. Handle takes any
// false as leave to try the next entry of the key's list.
bool KeyControls::TapButton(host::Scene& scene, const std::string& path) {
    host::GameObject* object = scene.FindPath(path);
    host::UIButton* button = object ? object->GetComponent<host::UIButton>() : nullptr;
    if (!button) return false;
    // A key works the button as a finger on it would: not through a panel.
    if (const host::GameObject* cover = host::UIHitTest::CoveredBy(scene, *button)) {
        scene.GetLog().Write("Key: " + path + " is covered by " + PathOf(*cover) + ": not pressed");
        return false;
    }
    return button->Tap();
}

// The shop button of the open shop panel, whose second press closes it; empty
// when no shop panel is open.
static std::string OpenShopButton() {
    auto* ui = GetReference::UIManager();
    if (!ui || !ui->IsPanelOn()) return "";
    const auto* perk = ui->GetPerkPanel();
    // IsPanelOn doesn't say which panel is open, so the perk panel's active state decides: active
    // means ShopButton2, otherwise ShopButton1.
    const bool perkOpen = perk && perk->Object().ActiveInHierarchy();
    const auto* shop = perkOpen ? ui->ShopButton2() : ui->ShopButton1();
    return shop ? PathOf(shop->Object()) : "";
}

bool KeyControls::Handle(host::Scene& scene, const KeyTable& keys, const std::string& key) {
    // With no panel to scroll, these keys go on to the table like any other key.
    if (key == "Up" || key == "Down" || key == "PageUp" || key == "PageDown")
        if (host::UIAnchor* panel = host::UIScroller::Top(scene)) {
            const float step = key.starts_with("Page") ? panel->PageStep() : panel->RowStep();
            // Down counts as positive: PageDown moves by +PageStep, Up by -RowStep.
            panel->ScrollBy(key.ends_with("Down") ? step : -step);
            scene.GetLog().Write("Key " + key + ": " + panel->Object().Name() + " scrolled to " +
                                 std::to_string(static_cast<int>(std::lround(panel->ScrollOffset()))) + " of " +
                                 std::to_string(static_cast<int>(std::lround(panel->ScrollRange()))));
            return true;
        }
    if (auto it = keys.find(key); it != keys.end())
        for (const std::string& entry : it->second) {
            // The marker is resolved at the press, since the open panel changes; with none open
            // the path is empty and the entry is skipped.
            const std::string path = entry == kOpenShopPanel ? OpenShopButton() : entry;
            if (!path.empty() && TapButton(scene, path)) {
                scene.GetLog().Write("Key " + key + ": pressed " + path);
                return true;
            }
        }
    auto* ui = GetReference::UIManager();
    if (!ui) return false;
    if (key == "M")
        if (auto* sound = ui->Object().GetComponentInChildren<Game::OutGame::UI::SoundButton>()) {
            sound->ToggleSound();
            const auto* vars = GetReference::OutGameVariables();
            scene.GetLog().Write(std::string("Key M: sound ") + (vars && vars->SoundOn ? "on" : "off"));
            return true;
        }
    return false;
}

}  // namespace app
