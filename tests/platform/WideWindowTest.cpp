// The shipped game in windows of every shape, with no panel open: the
// battlefield is drawn to a wide window's edges, so next to nothing of the
// window is left in the bare stage colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/content/WindowContent.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIPanel.h"
#include "platform/GameWindow.h"
#include "platform/OutputView.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/ShippedWindow.h"
#include "tests/support/TestGame.h"

namespace {

using platform::GameWindow;

struct Shape {
    int width, height;
    double mostUnused;  // share of the window
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

class WideWindow : public ::testing::TestWithParam<Shape> {};

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(v * 255.f));
}

TEST_P(WideWindow, TheBattlefieldFillsTheWindowBesideTheStrips) {
    testing_support::ShippedWindow shipped;
    ASSERT_TRUE(shipped.Open(GetParam().width, GetParam().height));
    testing_support::TestGame& game = shipped.game;
    GameWindow& window = shipped.window;
    const host::WindowContent& content = shipped.content;
    window.Poll(game.Scene());
    game.Run(1);
    window.Draw(game.Scene());
    const std::string shot = (game.DataDir() / "wide.png").string();
    std::string error;
    ASSERT_TRUE(window.SaveScreenshot(shot, error)) << error;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, GetParam().width);
    const Uint32 bare = 0xff000000u | Uint32{Byte(content.stageColour.r)} << 16 |
                        Uint32{Byte(content.stageColour.g)} << 8 | Byte(content.stageColour.b);
    long unused = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) unused += row[x] == bare;
    }
    const double share = static_cast<double>(unused) / (static_cast<double>(s->w) * s->h);
    SDL_FreeSurface(s);
    EXPECT_LE(share, GetParam().mostUnused);

    // The gunner stays where the column puts it: the middle of the window.
    const host::ScreenRect stage = game.Scene().Service<host::ScreenLayout>().Stage();
    EXPECT_NEAR(stage.Centre().x, 270.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, WideWindow,
                         ::testing::Values(Shape{1280, 720, 0.10}, Shape{1920, 1080, 0.10},
                                           Shape{540, 960, 0.10}, Shape{800, 800, 0.10}));

// What share of the battlefield's view an open panel covers: in a wide
// window the panels sit beside the gunner's column and the view widens, so
// a panel there hides no more of the fight than it does on a phone.
TEST(WideWindowPanels, APanelInLandscapeHidesNoMoreOfTheFightThanInPortrait) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto& layout = game.Scene().Service<host::ScreenLayout>();
    host::GameObject& ui = *game.Scene().FindRoot("UI");
    auto hidden = [&](int width, int height, const char* panel) {
        layout.SetStage(platform::OutputView::Make(540, 960, width, height, width, height).Stage());
        for (const char* p : {"StatPanel", "PerkPanel", "Statistics", "Settings"})
            ui.Find(p)->SetActive(std::string(p) == panel);
        game.Run(1);
        const auto rect = host::UIHitTest::PanelRect(*ui.Find(panel)->GetComponent<host::UIPanel>());
        EXPECT_TRUE(rect.has_value()) << panel;
        if (!rect) return 1.f;
        const host::ScreenRect field = layout.Field();
        const float w = std::max(0.f, std::min(rect->right, field.right) - std::max(rect->left, field.left));
        const float h = std::max(0.f, std::min(rect->top, field.top) - std::max(rect->bottom, field.bottom));
        return w * h / (field.Width() * field.Height());
    };
    for (const char* panel : {"StatPanel", "PerkPanel", "Statistics", "Settings"}) {
        const float portrait = hidden(540, 960, panel);
        EXPECT_GT(portrait, 0.4f) << panel << " covers much of the fight on a phone";
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
            EXPECT_LE(hidden(w, h, panel), portrait / 2) << panel << " at " << w << " x " << h;
    }
}

}  // namespace
