/*
 * Brings the game up to the end of its first frame and gives the interface tests their handles on
 * it. Start fills `hud` with the root object and `ui` with the manager on it, and lookups by path
 * or by row go through these two, so it has to run first. Rows come from the panels' current
 * element lists, and a buy button is found through its row. A returned reference lasts only as
 * long as its object, so a row is fetched again after a rebuild.
 */
#include "tests/ui/UiGame.h"

#include <stdexcept>

#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"
#include "tests/support/FightHelpers.h"

namespace ui_test {

using namespace Game::OutGame::UI;

void UiGame::Start() {
    // The panels' rows and prices come from the tests' own perk table.
    game.UseFixture("balance");
    testing_support::QuietWaves(game);
    ASSERT_TRUE(game.Load());
    // The root and its manager are looked up after this frame, and the manager must by then report
    // that it is set up.
    game.Run(1);
    hud = game.Scene().FindRoot("UI");
    ASSERT_NE(hud, nullptr);
    ui = hud->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->IsInit());
}

Game::OutGame::OutGameVariables& UiGame::Vars() { return *Game::Util::GetReference::OutGameVariables(); }

host::UIButton& UiGame::Button(const std::string& path) {
    host::GameObject* o = hud->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<host::UIButton>();
}

void UiGame::Click(const std::string& path) { Button(path).Click(); }

const std::string& UiGame::Text(const std::string& path) {
    host::GameObject* o = hud->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o->GetComponent<host::UILabel>()->Text();
}

StatUpgradeElement& UiGame::StatRow(Game::Data::StatType type) {
    for (const auto& ref : ui->GetStatPanel()->Elements())
        if (ref && ref->StatTypeOf() == type) return *dynamic_cast<StatUpgradeElement*>(ref.Get());
    ADD_FAILURE() << "no row for the stat";
    // A reference has to be returned, so with no matching row the test can only be left by
    // throwing.
    throw std::runtime_error("no row");
}

PerkUpgradeElement& UiGame::PerkRow(size_t index) {
    return *dynamic_cast<PerkUpgradeElement*>(ui->GetPerkPanel()->Elements().at(index).Get());
}

host::UIButton& UiGame::BuyButtonOf(const StatUpgradeElement& row) {
    return *row.UpgradeButton()->Object().GetComponent<host::UIButton>();
}

host::UIButton& UiGame::BuyButtonOf(const PerkUpgradeElement& row) {
    return *row.UpgradeButton()->Object().GetComponent<host::UIButton>();
}

int UiGame::Lines(const std::string& line) { return testing_support::CountLogLines(game.Scene(), line); }

}  // namespace ui_test
