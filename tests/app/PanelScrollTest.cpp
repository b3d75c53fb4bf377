// The shipped statistics panel at interface size 150 % in a wide window:
// larger than its place, it scrolls by the keys and by the action files'
// scroll, and the state report says where it stands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/ActionPlayer.h"
#include "app/common/ActionScript.h"
#include "app/common/KeyControls.h"
#include "app/common/StateReport.h"
#include "host/scene/Scene.h"
#include "host/system/Log.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"
#include "host/content/WindowContent.h"
#include "tests/support/TestGame.h"

namespace {

using ::testing::HasSubstr;

// Both tests start from the same state: the key table loaded and the statistics panel open,
// unscrolled and too large for its place. The helpers look things up anew at each call, so they
// give the values of that moment, and they need a loaded game.
class PanelScroll : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(host::WindowContent::Load(IDLE_TEST_CONTENT, content, errors));
        ASSERT_TRUE(game.Load());
        game.Run(1);
        // 1280 x 720 shows 1706.7 x 960 logical pixels.
        Layout().SetStage({-583.33f, 0.f, 1123.33f, 960.f});
        ASSERT_TRUE(Layout().SetUiScale(1.5f));
        game.Scene().FindPath("UI/Statistics")->SetActive(true);
        // The panel gets a frame to run in its new stage and scale before its sizes are read.
        game.Run(1);
        // More than one page of range lets a PageDown from the top move a full step instead of
        // being cut short at the end.
        ASSERT_GT(Panel().ScrollRange(), Panel().PageStep()) << "it must overflow for the test to mean anything";
    }
    host::ScreenLayout& Layout() { return game.Scene().Service<host::ScreenLayout>(); }
    host::UIAnchor& Panel() { return *game.Scene().FindPath("UI/Statistics")->GetComponent<host::UIAnchor>(); }
    nlohmann::json Scroll() { return nlohmann::json::parse(app::StateReportJson())["Interface"]["Scroll"]; }

    host::WindowContent content;
    testing_support::TestGame game;
};

TEST_F(PanelScroll, TheArrowAndPageKeysScrollTheTopPanelWithinItsRange) {
    struct Step {
        const char* key;
        // The sign is the direction: positive moves towards the end, negative back to the top.
        float rows;   // of RowStep, or of PageStep for the page keys
    };
    // The test's own reckoning of the offset, kept beside the panel's. In rows it goes 1, 2, 1,
    // then a page further, one row more, a page back to 2, and the last PageUp would pass the top
    // and stops at 0.
    float at = 0.f;
    for (const Step& s : {Step{"Down", 1}, Step{"Down", 1}, Step{"Up", -1}, Step{"PageDown", 1}, Step{"Down", 1},
                          Step{"PageUp", -1}, Step{"PageUp", -1}}) {
        SCOPED_TRACE(s.key);
        const bool page = std::string(s.key).starts_with("Page");
        EXPECT_TRUE(app::KeyControls::Handle(game.Scene(), content.keys, s.key));
        at = std::clamp(at + s.rows * (page ? Panel().PageStep() : Panel().RowStep()), 0.f, Panel().ScrollRange());
        EXPECT_NEAR(Panel().ScrollOffset(), at, 1e-3f);
    }
    EXPECT_THAT(game.Scene().GetLog().Lines().back(), HasSubstr("Key PageUp: Statistics scrolled to 0 of"));
    // Far more pages than the panel has: the offset must end on the range itself, hence the exact
    // comparison.
    for (int i = 0; i < 100; ++i) app::KeyControls::Handle(game.Scene(), content.keys, "PageDown");
    EXPECT_EQ(Panel().ScrollOffset(), Panel().ScrollRange());
    // With the panel closed the arrows have nothing to scroll and do nothing.
    game.Scene().FindPath("UI/Statistics")->SetActive(false);
    // False tells the caller that the key did nothing.
    EXPECT_FALSE(app::KeyControls::Handle(game.Scene(), content.keys, "Down"));
}

TEST_F(PanelScroll, TheScrollActionMovesByRowsAndTheStateReportSaysWhereItStands) {
    EXPECT_EQ(Scroll()["UI/Statistics"]["Offset"], 0.0);
    EXPECT_NEAR(Scroll()["UI/Statistics"]["Range"].get<double>(), Panel().ScrollRange(), 1e-3);
    EXPECT_FALSE(Scroll().contains("UI/Settings")) << "a panel not shown is not reported";

    std::string error;
    // All three are due at time 0, so one RunDue carries them out in the order written. The moves
    // add up, 2 - 0.5 = 1.5 rows, and the third names a closed panel, which is logged and does not
    // stop the player.
    auto actions = app::ActionScript::Parse("0 scroll UI/Statistics 2\n0 scroll UI/Statistics -0.5\n"
                                            "0 scroll UI/Settings 1\n",
                                            "s.actions", error);
    ASSERT_TRUE(actions) << error;
    app::ActionPlayer player(std::move(*actions));
    host::Log& log = game.Scene().GetLog();
    player.RunDue(0.0, log);
    EXPECT_NEAR(Panel().ScrollOffset(), 1.5f * Panel().RowStep(), 1e-3f);
    EXPECT_NEAR(Scroll()["UI/Statistics"]["Offset"].get<double>(), Panel().ScrollOffset(), 1e-3);
    const auto& lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    // The last line belongs to the refused scroll, the one before it to the second move of the
    // open panel.
    EXPECT_THAT(lines[lines.size() - 2], HasSubstr("UI/Statistics scrolled to"));
    EXPECT_THAT(lines.back(), HasSubstr("UI/Settings is not shown: not scrolled"));
}

}  // namespace
