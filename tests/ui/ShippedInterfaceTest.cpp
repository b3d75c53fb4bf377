// The shipped interface as it loads: every widget wired, what starts hidden,
// and every widget on the 540 x 960 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"
#include "tests/ui/UiGame.h"

namespace {

// Adds nothing to the base fixture but a suite name. The tests read the started game through
// `Ui()`, the widget pointers of the manager, and `Hud()`, the object tree, so both views of the
// interface are checked.
class ShippedInterface : public ui_test::UiGame {};

TEST_F(ShippedInterface, EveryWidgetIsWiredAndThePanelsStartHidden) {
    EXPECT_NE(Ui().MainCamera(), nullptr);
    EXPECT_NE(Ui().OfflineReward(), nullptr);
    // Asserted rather than expected, because both buttons are dereferenced two lines below.
    ASSERT_NE(Ui().ShopButton1(), nullptr);
    ASSERT_NE(Ui().ShopButton2(), nullptr);
    // One button is the status button and the other is not. Which of them is which is left open.
    EXPECT_NE(Ui().ShopButton1()->IsStatus(), Ui().ShopButton2()->IsStatus());
    ASSERT_NE(Ui().GetStatPanel(), nullptr);
    ASSERT_NE(Ui().GetPerkPanel(), nullptr);
    EXPECT_EQ(Ui().GetStatPanel()->Elements().size(), 5u);
    EXPECT_EQ(Ui().GetPerkPanel()->Elements().size(), 8u);
    for (const char* hidden : {"StatPanel", "PerkPanel", "Settings", "OfflineReward"})
        EXPECT_FALSE(Hud().Find(hidden)->ActiveSelf()) << hidden;
    EXPECT_EQ(Text("FastButton/Caption"), "X1");
    EXPECT_FALSE(Ui().IsPanelOn());
    EXPECT_EQ(game.Scene().Service<host::Camera>().Position().y, 0.f);
}

TEST_F(ShippedInterface, EveryWidgetLiesOnThePortraitScreen) {
    const host::Camera& camera = game.Scene().Service<host::Camera>();
    // Cross-multiplied so that no division is needed: 540 * 16 and 960 * 9 are both 8640.
    ASSERT_EQ(camera.ScreenWidth() * 16, camera.ScreenHeight() * 9);
    // Open every panel so that their rows are laid out where they are shown.
    for (const char* panel : {"StatPanel", "PerkPanel", "Settings", "OfflineReward"}) Hud().Find(panel)->SetActive(true);
    game.Run(1);
    // A `std::function` because the lambda calls itself by name to reach the children.
    std::function<void(const host::GameObject&)> visit = [&](const host::GameObject& o) {
        // The return also skips everything below the bars.
        if (o.Name() == "HPBars") return;  // placed over the enemies
        // Only the position is tested, not the extent. ShippedLayout compares whole rectangles.
        const host::Vec3 p = o.Position();
        EXPECT_TRUE(p.x >= 0.f && p.x <= camera.ScreenWidth() && p.y >= 0.f && p.y <= camera.ScreenHeight())
            << o.Name() << " at " << p.x << ", " << p.y;
        for (size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    };
    for (size_t i = 0; i < Hud().ChildCount(); ++i) visit(*Hud().Child(i));
}

TEST(ShippedInterfaceContent, APanelNamingATemplateOfTheWrongKindSaysSoAndMakesNoRows) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    // The scene is edited before `Load`, so no fixture that starts the game is used. If no name
    // matched, nothing would change and the log count below would fail.
    game.Edit("scene.json", [](nlohmann::json& j) {
        for (auto& o : j["objects"])
            if (o["name"] == "UI")
                for (auto& c : o["children"])
                    if (c["name"] == "StatPanel")
                        for (auto& comp : c["components"])
                            if (comp["type"] == "StatPanel") comp["elementTemplate"] = "PerkElement";
    });
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* ui = game.Scene().FindRoot("UI")->GetComponent<Game::OutGame::UI::UIManager>();
    EXPECT_TRUE(ui->GetStatPanel()->Elements().empty());
    // One line for each of the five stat rows that the panel would otherwise hold.
    EXPECT_EQ(testing_support::CountLogLines(game.Scene(), "StatPanel: template 'PerkElement' has no StatUpgradeElement"),
              5);
    game.Run(1);
    EXPECT_EQ(game.Scene().FindRoot("UI")->Find("StatPanel/Elements")->ChildCount(), 0u);
}

}  // namespace
