// The shipped interface laid out on screens of every shape and at every UI
// scale: the HUD's buttons stay reachable with any panels open, nothing of
// the HUD overlaps, panels stay between the strips (or beside the
// battlefield), the camera moves only for a shop over the battlefield, and
// the boss's bar shows in a boss wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/UI/BossHealthBar.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UILabel.h"
#include "host/ui/UIPanel.h"
#include "tests/support/FightHelpers.h"
#include "tests/ui/UiGame.h"

namespace {

using host::ScreenLayout;
using host::ScreenRect;
using host::UIHitTest;

// One case of the layout test: the shape of the window, as the stage it leaves visible, and the
// interface's scale as a factor.
struct Screen {
    const char* what;
    ScreenRect stage;  // the window's stage, as the window computes it
    float uiScale;
};
// GoogleTest finds this function by the type of its argument and prints a failing case with it, so
// it must stay in the same namespace as Screen.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.what << " at " << s.uiScale * 100 << " %";
}

// What the window shows of the logical screen at W x H.
ScreenRect StageOf(float w, float h) {
    // The 540 x 960 screen is fitted whole into the window and the room left over is shared
    // between two opposite sides. At 1280 x 720, k is 0.75, the window is 1706.7 units wide and
    // each side gains 583.3. At 360 x 740, k is 2/3, the height is 1110, and 75 units are added
    // above and below.
    const float k = std::min(w / 540.f, h / 960.f);
    const float ox = (w / k - 540.f) / 2, oy = (h / k - 960.f) / 2;
    return {-ox, -oy, 540.f + ox, 960.f + oy};
}

// Runs its test once for each Screen in the list below. The helpers turn a path in the HUD into
// the rectangle that the object takes up, all in the stage's units, so that the rectangles can be
// compared with each other.
class ShippedLayout : public ui_test::UiGame, public ::testing::WithParamInterface<Screen> {
protected:
    ScreenLayout& Layout() { return game.Scene().Service<ScreenLayout>(); }
    // The path must exist, as the result is not checked; inactive objects are asked for in this
    // way too.
    host::GameObject& O(const std::string& path) { return *Hud().Find(path); }
    ScreenRect ButtonRect(const std::string& path) {
        return UIHitTest::ButtonRect(*O(path).GetComponent<host::UIButton>());
    }
    // A label's box is given before scaling, so it is multiplied by the object's whole scale and
    // laid around its position.
    ScreenRect LabelBox(const std::string& path) {
        host::GameObject& o = O(path);
        const auto* l = o.GetComponent<host::UILabel>();
        const host::Vec3 p = o.Position(), s = o.LossyScale();
        return ScreenRect::Around({p.x, p.y}, l->Box().x * s.x, l->Box().y * s.y);
    }
    ScreenRect ImageRect(const std::string& path) {
        host::GameObject& o = O(path);
        const host::Vec3 p = o.Position(), s = o.LossyScale();
        // An image here is as wide and as high as its object's scale, so no other size enters.
        return ScreenRect::Around({p.x, p.y}, s.x, s.y);
    }
    ScreenRect PanelRect(const std::string& path) {
        // The hit test may have no rectangle to give, and the result is used unchecked, so ask
        // only for a panel that is open.
        return *UIHitTest::PanelRect(*O(path).GetComponent<host::UIPanel>());
    }
    // Opens exactly the named panels. Each panel in the list is closed first, so one opening does
    // not carry over into the next, and setting them directly allows combinations without going
    // through the buttons.
    void Show(const std::vector<std::string>& panels) {
        for (const char* p : {"StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"})
            O(p).SetActive(false);
        for (const auto& p : panels) O(p).SetActive(true);
        // One frame lets the layout place the panels before anything is measured.
        game.Run(1);
    }
};

// Touching edges count as inside, and the small slack keeps rounding in the scaled positions from
// failing a piece that lies exactly on the border.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float e = 1e-3f;
    return inner.left >= outer.left - e && inner.right <= outer.right + e &&
           inner.bottom >= outer.bottom - e && inner.top <= outer.top + e;
}

TEST_P(ShippedLayout, HudButtonsStayReachableAndNothingOverlapsWithAnyPanelsOpen) {
    const Screen& screen = GetParam();
    // Stage and scale are both set before the strips are read, since the strips' rectangles follow
    // from them.
    Layout().SetStage(screen.stage);
    ASSERT_TRUE(Layout().SetUiScale(screen.uiScale));
    const ScreenRect top = Layout().RegionRect(ScreenLayout::Region::Top);
    const ScreenRect bottom = Layout().RegionRect(ScreenLayout::Region::Bottom);
    // A shop, where there is one, must be named first: the check of the buy buttons below takes
    // the first entry as the shop.
    const std::vector<std::vector<std::string>> openings = {
        {"StatPanel", "Settings"},   {"PerkPanel", "Settings"},  {"StatPanel", "OfflineReward"},
        {"PerkPanel"},               {"StatPanel", "Statistics"}, {"PerkPanel", "Statistics", "Settings"},
        {"Statistics"}};
    for (const auto& open : openings) {
        Show(open);
        std::string what;
        for (const auto& p : open) what += (what.empty() ? "" : " + ") + p;
        // Adds the open panels to each failure message, such as "StatPanel + Settings".
        SCOPED_TRACE(what);
        for (const char* b :
             {"FastButton", "StatShopButton", "PerkShopButton", "SettingButton", "StatisticsButton"}) {
            // Null means that nothing lies over the button, so a press there reaches it.
            EXPECT_EQ(UIHitTest::CoveredBy(game.Scene(), *O(b).GetComponent<host::UIButton>()), nullptr) << b;
            EXPECT_TRUE(Inside(ButtonRect(b), screen.stage)) << b;
        }
        for (const auto& p : open) {
            EXPECT_TRUE(Inside(PanelRect(p), screen.stage)) << p;
            EXPECT_FALSE(PanelRect(p).Overlaps(top)) << p;
            EXPECT_FALSE(PanelRect(p).Overlaps(bottom)) << p;
        }
        // Under the shop's own panel alone every buy button answers; under
        // further panels only those they do not cover.
        const std::string& shop = open[0];
        // An opening without a shop has no buy buttons to check.
        if (shop != "StatPanel" && shop != "PerkPanel") continue;
        const auto& rows =
            shop == "StatPanel" ? Ui().GetStatPanel()->Elements() : Ui().GetPerkPanel()->Elements();
        // The shop's anchor also scrolls it; its clip is empty when the panel fits and needs no
        // scrolling.
        auto& scroll = *O(shop).GetComponent<host::UIAnchor>();
        for (const auto& row : rows) {
            const host::UIButton& buy = *row->UpgradeButton()->Button();
            // A panel grown past its place shows each row once scrolled to it.
            if (const auto view = scroll.Clip())
                scroll.ScrollBy(view->Centre().y - UIHitTest::ButtonRect(buy).Centre().y);
            // Asked only after the scrolling, as a row outside the view would not answer.
            const host::GameObject* cover = UIHitTest::CoveredBy(game.Scene(), buy);
            if (open.size() == 1)
                EXPECT_EQ(cover, nullptr);
            else if (cover) {
                // The search starts after the first entry, so a row covered by its own shop fails;
                // only a panel opened over the shop may cover it.
                EXPECT_TRUE(std::any_of(open.begin() + 1, open.end(), [&](const std::string& p) { return cover == &O(p); }))
                    << cover->Name();
            }
        }
    }
    // The reset's question takes every press but its own buttons' while it
    // asks, and stays between the strips (or beside the battlefield).
    Show({"StatPanel", "Settings", "ResetConfirm"});
    for (const char* b : {"FastButton", "StatShopButton", "PerkShopButton", "SettingButton", "StatisticsButton",
                          "Settings/Close", "Settings/Reset"}) {
        const host::UIButton& button = *O(b).GetComponent<host::UIButton>();
        const host::GameObject* cover = UIHitTest::CoveredBy(game.Scene(), button);
        // Unless the settings, grown and scrolled, hold it out of view, off the stage.
        const auto view = O("Settings").GetComponent<host::UIAnchor>()->Clip();
        // True only if the settings are clipped, the button is not wholly within the view, and its
        // centre is off the stage, where no finger can reach it.
        const bool hidden = view && !Inside(ButtonRect(b), *view) && !screen.stage.Contains(ButtonRect(b).Centre());
        // The cover must be a child of the question. The settings panel itself is accepted only
        // for a button that is out of reach anyway.
        EXPECT_TRUE(cover && (cover->Parent() == &O("ResetConfirm") || (hidden && cover == &O("Settings")))) << b;
    }
    for (const char* b : {"ResetConfirm/Dialog/Confirm", "ResetConfirm/Dialog/Cancel"}) {
        // The way out of the question must stay open: its two buttons lie uncovered and wholly on
        // the stage.
        EXPECT_EQ(UIHitTest::CoveredBy(game.Scene(), *O(b).GetComponent<host::UIButton>()), nullptr) << b;
        EXPECT_TRUE(Inside(ButtonRect(b), screen.stage)) << b;
    }
    // The dialog is measured and not the whole question, because the question as a whole takes
    // presses across the screen, strips included.
    EXPECT_FALSE(PanelRect("ResetConfirm/Dialog").Overlaps(top));
    EXPECT_FALSE(PanelRect("ResetConfirm/Dialog").Overlaps(bottom));

    // The HUD's pieces lie apart from each other and in their strips.
    const std::vector<std::pair<std::string, ScreenRect>> top_pieces = {
        {"Coin", LabelBox("Coin")},
        {"Gem", LabelBox("Gem")},
        {"Wave", LabelBox("Wave")},
        {"EnemyCount", LabelBox("EnemyCount")},
        {"EnemyCountCaption", LabelBox("EnemyCount/Caption")},
        {"WaveTimer", ImageRect("WaveTimer/Background")},
        {"SettingButton", ButtonRect("SettingButton")},
        {"StatisticsButton", ButtonRect("StatisticsButton")},
        {"SecondsLeft", LabelBox("WaveTimer/SecondsLeft")},
        {"BossBar", ImageRect("BossBar/Bar/Background")},
        {"BossName", LabelBox("BossBar/Bar/Name")}};
    // Each pair is compared once by starting j after i, 55 pairs for the 11 pieces. The boss's bar
    // is measured even though no boss is there, so its place is kept free.
    for (size_t i = 0; i < top_pieces.size(); ++i) {
        EXPECT_TRUE(Inside(top_pieces[i].second, top)) << top_pieces[i].first;
        for (size_t j = i + 1; j < top_pieces.size(); ++j)
            EXPECT_FALSE(top_pieces[i].second.Overlaps(top_pieces[j].second))
                << top_pieces[i].first << " and " << top_pieces[j].first;
    }
    const std::vector<std::pair<std::string, ScreenRect>> bottom_pieces = {
        {"FastButton", ButtonRect("FastButton")},
        {"Stat", ButtonRect("StatShopButton")},
        {"Perk", ButtonRect("PerkShopButton")}};
    // The same check for the lower strip, with three pieces and so three pairs.
    for (size_t i = 0; i < bottom_pieces.size(); ++i) {
        EXPECT_TRUE(Inside(bottom_pieces[i].second, bottom)) << bottom_pieces[i].first;
        for (size_t j = i + 1; j < bottom_pieces.size(); ++j)
            EXPECT_FALSE(bottom_pieces[i].second.Overlaps(bottom_pieces[j].second))
                << bottom_pieces[i].first << " and " << bottom_pieces[j].first;
    }
}

// 540 x 960 fills its window exactly, 360 x 740 leaves room above and below, and the others leave
// room at the sides, only 30 units each at 600 x 960. 1280 x 720 and 1920 x 1080 have the same
// shape and so the same stage, which makes those three cases differ by scale alone.
INSTANTIATE_TEST_SUITE_P(Windows, ShippedLayout,
                         ::testing::Values(Screen{"540 x 960", StageOf(540, 960), 1.f},
                                           Screen{"540 x 960", StageOf(540, 960), 0.75f},
                                           Screen{"540 x 960", StageOf(540, 960), 1.5f},
                                           Screen{"360 x 740", StageOf(360, 740), 1.f},
                                           Screen{"600 x 960", StageOf(600, 960), 1.5f},
                                           Screen{"1280 x 720", StageOf(1280, 720), 1.f},
                                           Screen{"1920 x 1080", StageOf(1920, 1080), 1.5f},
                                           Screen{"1920 x 1080", StageOf(1920, 1080), 0.75f},
                                           Screen{"1024 x 768", StageOf(1024, 768), 1.f}));

// Fixture for the tests that need one game and not a list of screens; a test that wants another
// window sets the stage itself.
class LayoutOfTheGame : public ui_test::UiGame {
protected:
    // Read from the camera at each call, so successive checks follow its moves.
    float CameraY() { return game.Scene().Service<host::Camera>().Position().y; }
    ScreenLayout& Layout() { return game.Scene().Service<ScreenLayout>(); }
};

// The place of the shop follows the window's shape, so the camera has to react to three things: a
// shop opened, a shop swapped for the other and a window reshaped while a shop is open.
TEST_F(LayoutOfTheGame, TheCameraMovesForAShopOverTheBattlefieldButNotForOneBesideIt) {
    Click("StatShopButton");
    // No frame runs after the click, so the camera must be at its new place at once.
    EXPECT_EQ(CameraY(), -6.f);
    // The window turned landscape: the shop goes beside, the battlefield back.
    Layout().SetStage(StageOf(1920, 1080));
    EXPECT_TRUE(Ui().IsPanelBeside());
    EXPECT_EQ(CameraY(), 0.f);
    // Swaps one shop for the other while they stand beside the battlefield, which must not move
    // the camera.
    Click("PerkShopButton");
    EXPECT_EQ(CameraY(), 0.f);
    // Back in portrait, the open perk shop lies over the battlefield again, so the camera moves
    // with no button pressed.
    Layout().SetStage(StageOf(540, 960));
    EXPECT_EQ(CameraY(), -6.f);
    // A second press on the same button closes the shop and brings the camera back.
    Click("PerkShopButton");
    EXPECT_EQ(CameraY(), 0.f);
}

// Walks through the states in turn: a wave without a boss, a boss wave whose boss has not come, a
// living boss and a boss destroyed.
TEST_F(LayoutOfTheGame, TheBossBarShowsTheLivingBossOfABossWaveAndNothingElse) {
    auto* bar = Hud().Find("BossBar")->GetComponent<Game::OutGame::UI::BossHealthBar>();
    ASSERT_NE(bar, nullptr);
    auto* waves = Game::Util::GetReference::EnemyManager();
    // An ordinary enemy that stays alive throughout, so a bar that simply took the first enemy
    // would be caught.
    auto& grunt =
        testing_support::SpawnAt(game.Scene(), Game::Data::EnemyType::Enemy1, {3.f, 3.f, 0.f}, 1.f, true);
    // Half a second, giving the bar time to appear by mistake before it is checked to be hidden.
    game.Run(30);
    EXPECT_FALSE(bar->Shown()) << "wave 1 has no boss";

    waves->PlayWave(9);  // wave 10
    game.Run(30);
    EXPECT_FALSE(bar->Shown()) << "no boss has come yet";
    // Spawned by hand, so the test need not wait for the wave to send its boss.
    auto& boss =
        testing_support::SpawnAt(game.Scene(), Game::Data::EnemyType::Boss1, {0.f, 9.f, 0.f}, 1.f, true);
    game.Run(30);
    ASSERT_TRUE(bar->Shown());
    EXPECT_EQ(bar->Boss(), &boss);
    EXPECT_NE(bar->Boss(), &grunt);
    // A quarter of the boss's own greatest health must read 0.25 on the bar, whatever that health
    // is; the next frame carries it over.
    boss.CurrentHealth = boss.CurrentMaxHealth / 4;
    game.Run(1);
    EXPECT_FLOAT_EQ(Hud().Find("BossBar/Bar")->GetComponent<host::UISlider>()->Value(), 0.25f);
    boss.Object().Destroy();
    // The bar has to let go of the boss once it is destroyed. The reference to the boss is not
    // used after this point either.
    game.Run(2);
    EXPECT_FALSE(bar->Shown());
}

}  // namespace
