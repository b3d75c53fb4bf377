// How tall the shipped interface's capitals come out, measured on the real
// renderer with the shipped font: readable on a phone-sized window, and
// never small on a large one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/WindowContent.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UILabel.h"
#include "platform/GameWindow.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/ShippedWindow.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Util::GetReference;
using platform::GameWindow;

// Opens the shipped game in a window of a given size, shows the heads-up display alone or with one
// panel, draws a frame and measures the labels the window reports. One test holds the capitals to
// a least height in pixels; the other draws each state at interface sizes 1 and 1.5 and compares
// the same label's two sizes. Both step the game, poll the window and draw, in that order, before
// they read LabelsDrawn.
struct Screen {
    int width, height;
    int leastCap;                     // pixels, any text
    int leastChartCap;                // pixels, a chart's axis labels
    std::vector<std::string> panels;  // "" for the heads-up display alone
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

class ShippedTextSize : public ::testing::TestWithParam<Screen> {};

// Goes by the direct parent's name alone: a label under CoinsChart counts, one nested a level
// deeper does not. A parent called just "Chart" fails the length test, which also keeps the
// subtraction in the compare from wrapping round.
bool OnAChart(const host::GameObject& o) {
    const host::GameObject* parent = o.Parent();
    if (!parent) return false;
    const std::string& name = parent->Name();
    return name.size() > 5 && name.compare(name.size() - 5, 5, "Chart") == 0;
}

TEST_P(ShippedTextSize, EveryCapitalIsTallEnoughToRead) {
    testing_support::ShippedWindow shipped;
    ASSERT_TRUE(shipped.Open(GetParam().width, GetParam().height));
    testing_support::TestGame& game = shipped.game;
    GameWindow& window = shipped.window;
    host::GameObject& ui = *game.Scene().FindRoot("UI");
    // A row at its last level says so on its buy button: the longest word there.
    for (const auto* panel : {GetReference::UIManager()->GetStatPanel()->Elements().front().Get(),
                              GetReference::UIManager()->GetPerkPanel()->Elements().front().Get()})
        panel->CostLabel()->SetText("Max Level");
    // The empty name matches none of the six panels, so all are switched off. Any other name
    // leaves just that panel on, which undoes the previous round.
    for (const std::string& panel : GetParam().panels) {
        for (const char* p :
             {"StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"})
            ui.Find(p)->SetActive(p == panel);
        game.Run(1);
        window.Poll(game.Scene());
        window.Draw(game.Scene());
        int charts = 0;
        for (const auto& d : window.LabelsDrawn()) {
            const bool chart = OnAChart(d.label->Object());
            charts += chart;
            EXPECT_GE(d.capPixels, chart ? GetParam().leastChartCap : GetParam().leastCap)
                << d.label->Object().Name() << " '" << d.label->Text() << "' with '" << panel
                << "', drawn at " << d.pixels << " px";
        }
        // The checks above sit in a loop, so a frame without labels would pass them; this makes
        // sure there was something to measure.
        EXPECT_GT(window.LabelsDrawn().size(), 8u) << panel;
        if (panel == "Statistics") {
            EXPECT_GE(charts, 4) << "the charts' labels were measured";
        }
    }
}

struct Grown {
    int width, height;
    float least;  // how many times its size at 100 % each text is drawn at 150 %
};
void PrintTo(const Grown& g, std::ostream* os) {
    *os << g.width << " x " << g.height;
}

class ShippedTextAt150 : public ::testing::TestWithParam<Grown> {};

TEST_P(ShippedTextAt150, EveryTextOfTheHudAndThePanelsGrowsWithTheInterfaceSize) {
    testing_support::ShippedWindow shipped;
    ASSERT_TRUE(shipped.Open(GetParam().width, GetParam().height));
    testing_support::TestGame& game = shipped.game;
    GameWindow& window = shipped.window;
    host::GameObject& ui = *game.Scene().FindRoot("UI");
    auto& layout = game.Scene().Service<host::ScreenLayout>();
    // The loop variable is a std::string so that the comparison with p below is by text; two plain
    // char pointers would be compared by address.
    for (const std::string panel : {"", "StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"}) {
        for (const char* p :
             {"StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"})
            ui.Find(p)->SetActive(p == panel);
        // Made anew for each panel. The pass at 1 has to come first, as it fills the map that the
        // pass at 1.5 looks up.
        std::map<const host::UILabel*, int> at100;
        for (const float scale : {1.f, 1.5f}) {
            // Set in both passes, since the layout is still at 1.5 from the panel before when the
            // next one starts.
            ASSERT_TRUE(layout.SetUiScale(scale));
            game.Run(1);
            window.Poll(game.Scene());
            window.Draw(game.Scene());
            for (const auto& d : window.LabelsDrawn()) {
                if (scale == 1.f) {
                    at100[d.label] = d.pixels;
                    continue;
                }
                auto was = at100.find(d.label);
                // A label drawn only at 150 % has nothing to be compared with. For the others the
                // product is cut to a whole number and one pixel is forgiven: 15 px with a factor
                // of 1.5 gives 22.5, cut to 22, so 21 still passes.
                if (was == at100.end()) continue;
                // A pixel's rounding either way.
                EXPECT_GE(d.pixels + 1, static_cast<int>(was->second * GetParam().least))
                    << d.label->Object().Name() << " '" << d.label->Text() << "' with '" << panel << "': "
                    << was->second << " px at 100 %, " << d.pixels << " at 150 %";
            }
        }
        EXPECT_GT(at100.size(), 8u) << panel;
    }
}

// Wide windows have the room for half as tall again; a portrait one, whose
// strips and panels already span its width, never draws smaller for it.
INSTANTIATE_TEST_SUITE_P(Screens, ShippedTextAt150,
                         ::testing::Values(Grown{1280, 720, 1.5f}, Grown{1920, 1080, 1.5f}, Grown{360, 740, 1.f},
                                           Grown{540, 960, 1.f}));

// On the phone-sized window a chart's labels may be one pixel lower than other text, 8 against 9;
// on the large one both must reach 12.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedTextSize,
    ::testing::Values(
        Screen{360, 740, 9, 8, {"", "StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"}},
        Screen{1920,
               1080,
               12,
               12,
               {"", "StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"}}));

}  // namespace
