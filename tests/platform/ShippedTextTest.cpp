// Every label of the shipped interface, drawn by the real renderer with the
// shipped font, fits its box with the longest texts the game writes into it,
// at several window sizes and UI scales, and none is drawn smaller than the
// smallest size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/SettingPanel.h"
#include "game/OutGame/UI/StatisticsPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/WindowContent.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UILabel.h"
#include "platform/GameWindow.h"
#include "platform/SceneRenderer.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::PerkType;
using Game::Util::GetReference;
using platform::GameWindow;

// Fills the shipped interface with long texts and checks, panel by panel, that what is drawn stays
// within its box and above a least size. The fixture loads the game, opens a window on SDL's dummy
// video driver and software renderer at the size under test, and sets the interface scale. The
// test then writes its texts once, and CheckWith shows one panel at a time, steps the game, polls
// and draws before it reads the drawn labels back.
struct Size {
    int width, height;
    float uiScale;
};
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height << " at " << s.uiScale * 100 << " %";
}

class ShippedText : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        // SDL picks its drivers from the environment when it starts up, so both are set before the
        // window is opened.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        testing_support::QuietWaves(game);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        std::vector<std::string> errors;
        ASSERT_TRUE(host::WindowContent::Load(game.ContentDir().string(), content, errors));
        content.windowWidth = GetParam().width;
        content.windowHeight = GetParam().height;
        std::string error;
        ASSERT_EQ(window.Open(content, game.ContentDir().string(), false, error), GameWindow::Opened::Yes)
            << error;
        ASSERT_TRUE(game.Scene().Service<host::ScreenLayout>().SetUiScale(GetParam().uiScale));
    }

    // A failed ASSERT leaves only this function: a missing label is reported and not dereferenced,
    // and the caller goes on with the next text.
    void SetText(host::UILabel* label, const std::string& text) {
        ASSERT_NE(label, nullptr);
        label->SetText(text);
    }

    // Draws with the panel shown and checks every label drawn.
    void CheckWith(const char* panel) {
        host::GameObject& ui = *game.Scene().FindRoot("UI");
        // p is made a string because two char pointers would be compared by address. The other
        // five panels are switched off, so nothing is left over from the call before.
        for (const char* p : {"StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"})
            ui.Find(p)->SetActive(std::string(p) == panel);
        game.Run(1);
        window.Poll(game.Scene());
        window.Draw(game.Scene());
        // Window pixels per unit of the 540 x 960 screen, by the tighter side: 1280 x 720 gives
        // the smaller of 2.37 and 0.75, so 0.75.
        const float scale = std::min(GetParam().width / 540.f, GetParam().height / 960.f);
        int checked = 0;
        for (const auto& d : window.LabelsDrawn()) {
            const std::string& name = d.label->Object().Name();
            const std::string what = name + " '" + d.label->Text() + "' with " + panel;
            // A failure here ends the check of this panel only; the test goes on with the next
            // one.
            ASSERT_GT(d.box.w, 0.f) << what << " has no box";
            // One pixel is forgiven at each edge. Across, the text's position is checked on both
            // sides; down, only its height is compared, not where it sits in the box.
            constexpr float slack = 1.f;
            EXPECT_GE(d.text.x, d.box.x - slack) << what;
            EXPECT_LE(d.text.x + d.text.w, d.box.x + d.box.w + slack) << what;
            EXPECT_LE(d.text.h, d.box.h + slack) << what;
            // The sign is dropped so that a mirrored object is judged by its size. The least size
            // shrinks with both the object and the window: at k 0.5 and scale 0.75 it is 0.375 of
            // kMinTextPixels, rounded to the nearest pixel.
            const float k = std::fabs(d.label->Object().LossyScale().y);
            EXPECT_GE(d.pixels, std::lround(platform::SceneRenderer::kMinTextPixels * k * scale)) << what;
            ++checked;
        }
        EXPECT_GT(checked, 8) << panel;
    }

    // Destroyed from the bottom up: the window goes before the content it was opened with and the
    // game whose scene it drew.
    testing_support::TestGame game;
    host::WindowContent content;
    GameWindow window;
};

TEST_P(ShippedText, TheLongestTextsFitTheirBoxesAndNoneIsTooSmall) {
    const auto* data = GetReference::DataManager();
    // The longest of each kind the game writes.
    std::string longestPerkText, longestUnlock;
    // Levels run from 0 up to and including the perk's last. Length is counted in bytes, with any
    // markup, so it only stands in for the drawn width; of equal lengths the first is kept.
    for (int t = 101; t <= 108; ++t) {
        const auto type = static_cast<PerkType>(t);
        for (int lv = 0; lv <= data->FindMaxLevelOf(type); ++lv) {
            const std::string text = data->FindPerkTextOf(type, lv);
            if (text.size() > longestPerkText.size()) longestPerkText = text;
        }
        // The prefix is the same for each perk, so it does not sway the choice, but it has to be
        // part of the text that is drawn.
        const std::string unlock = "UNLOCK: " + data->GetLockedTextOf(type);
        if (unlock.size() > longestUnlock.size()) longestUnlock = unlock;
    }
    // Every other row with the price of a batch under its levels.
    const std::string batch = std::string(Game::OutGame::UI::ShopPanelElement::kBatchOpen) + "10000</size>\n";
    bool batchRow = false;
    for (const auto& ref : GetReference::UIManager()->GetStatPanel()->Elements()) {
        SetText(ref->NameLabel(), "Critical Damage");
        SetText(ref->LevelLabel(), "Lv.9999");
        SetText(ref->MaxLevelLabel(), "MAX LV.9999");
        // The flag flips within the expression, so the first row gets the two-line text, the
        // second the plain price, and so on in turn.
        SetText(ref->CostLabel(), (batchRow = !batchRow) ? batch + "888.888T" : "888.888T");
        auto* row = dynamic_cast<Game::OutGame::UI::StatUpgradeElement*>(ref.Get());
        SetText(row->CurrStatLabel(), "888.888%");
        SetText(row->AfterStatLabel(), "<color=green>888.888%</color>");
    }
    bool maxCost = false;
    for (const auto& ref : GetReference::UIManager()->GetPerkPanel()->Elements()) {
        SetText(ref->NameLabel(), "Piercing Rounds");
        SetText(ref->LevelLabel(), "LV.99");
        SetText(ref->MaxLevelLabel(), "MAX LV.99");
        SetText(ref->CostLabel(), (maxCost = !maxCost) ? "Max Level" : batch + "88888");
        auto* row = dynamic_cast<Game::OutGame::UI::PerkUpgradeElement*>(ref.Get());
        SetText(row->CurrTextLabel(), longestPerkText);
        SetText(row->LockedTextLabel(), longestUnlock);
        row->LockedOverlay()->SetActive(true);
    }
    host::GameObject& ui = *game.Scene().FindRoot("UI");
    SetText(ui.Find("Coin")->GetComponent<host::UILabel>(), "888.888T");
    SetText(ui.Find("Gem")->GetComponent<host::UILabel>(), "88888888");
    SetText(ui.Find("Wave")->GetComponent<host::UILabel>(), "WAVE 888888");
    SetText(ui.Find("EnemyCount")->GetComponent<host::UILabel>(),
            "<size=120%><color=#C41E3A>49</color></size> / 50");
    SetText(ui.Find("OfflineReward/Time")->GetComponent<host::UILabel>(), "TOTAL TIME: 480MIN");
    SetText(ui.Find("OfflineReward/PerMinute")->GetComponent<host::UILabel>(), "888.888T\n/1MIN");
    SetText(ui.Find("OfflineReward/Reward")->GetComponent<host::UILabel>(), "888.888T");
    // The statistics at their longest: counts in the billions, times in
    // days, coins in their largest unit, every kind of boss killed.
    using Game::OutGame::UI::StatisticsPanel;
    Game::OutGame::GameStatistics most;
    // 999 days and 23 hours are 86,396,400 seconds, one hour short of 1,000 days.
    most.gameSeconds = most.wallSeconds = 999 * 86400.0 + 23 * 3600;
    most.longestAbsenceMinutes = 999 * 1440;
    most.coinsFromKills = most.coinsFromWaveClears = most.coinsFromOffline = most.coinsSpent = 888.888e12;
    most.bossesKilled = most.removedAtWaveClear = most.wavesCleared = most.wavesLost = most.timesOffline = 9'999'999'999;
    most.gemsSpent = 9'999'999'999;
    most.highestWave = 999'999'999;
    // Kinds 1 to 5 get a ten-digit count, kinds 6 to 15 a five-digit one.
    for (int t = 1; t <= 15; ++t) most.kills[static_cast<Game::Data::EnemyType>(t)] = t <= 5 ? 9'999'999'999 : 99'999;
    for (int t = 101; t <= 108; ++t) most.perkLevelsBought[static_cast<PerkType>(t)] = 9'999'999'999;
    const auto* statistics = GetReference::UIManager()->GetStatisticsPanel();
    for (const auto& f : statistics->Figures()) {
        std::string text = StatisticsPanel::FigureText(most, f.key);
        // No stat levels are filled in above, so the figures whose key starts with this prefix get
        // their long text written directly.
        if (f.key.rfind("StatLevelsBought.", 0) == 0) text = "9,999,999,999";
        SetText(f.value.Get(), text);
    }
    SetText(ui.Find("Statistics/CoinsChart/Top")->GetComponent<host::UILabel>(), "888.888T / min");
    SetText(ui.Find("Statistics/WaveChart/Top")->GetComponent<host::UILabel>(), "1,000,000,000");
    SetText(ui.Find("Statistics/WaveChart/To")->GetComponent<host::UILabel>(), "999 d 23 h");
    // What an export says, with a long data folder.
    SetText(ui.Find("Settings/Message")->GetComponent<host::UILabel>(),
            Game::OutGame::UI::SettingPanel::Wrap("Exported the progress to /home/a-player-with-a-long-name/.local/share/"
                                                  "idle-defence/exports/progress-20260601T124007Z.json",
                                                  Game::OutGame::UI::SettingPanel::kMessageLineLength));
    SetText(ui.Find("Settings/UiScale/Value")->GetComponent<host::UILabel>(), "150 %");
    // Stays on for all six panels checked below.
    ui.Find("BossBar/Bar")->SetActive(true);
    for (const char* panel : {"StatPanel", "PerkPanel", "Statistics", "Settings", "ResetConfirm", "OfflineReward"})
        CheckWith(panel);
}

// The windows scale the picture by 1, 0.67, 1, 0.75 and 1.125, so the least size is tried below
// and above the authored pixels, with interface scales from 0.75 to 1.5.
INSTANTIATE_TEST_SUITE_P(Windows, ShippedText,
                         ::testing::Values(Size{540, 960, 1.f}, Size{360, 740, 1.f}, Size{540, 960, 0.75f},
                                           Size{1280, 720, 1.5f}, Size{1920, 1080, 1.f}));

}  // namespace
