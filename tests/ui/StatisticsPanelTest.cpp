// The statistics panel: opened by its HUD button (closed by it again, or by
// its own), modal like the other panels, every figure of the statistics on
// a label of its own, and two charts drawn from the statistics' series.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/StatisticsPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/Util/GetReference.h"
#include "host/draw/ChartRenderer.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Data::EnemyType;
using Game::OutGame::GameStatistics;
using Game::OutGame::UI::StatisticsPanel;
using Game::Util::GetReference;

class Statistics : public ui_test::UiGame {
protected:
    // A player some way in: an hour and two minutes of play at wave 5.
    void SetUp() override {
        GameStatistics s;
        s.gameSeconds = 62 * 60 + 5;
        s.wallSeconds = 40 * 60;
        s.kills[EnemyType::Enemy2] = 1234;
        s.kills[EnemyType::Boss1] = 2;
        s.bossesKilled = 2;
        s.coinsFromKills = 15000;
        s.highestWave = 5;
        s.longestAbsenceMinutes = 26 * 60 + 30;
        s.statLevelsBought[Game::Data::StatType::RangeLevel] = 7;
        s.coinsPerMinute = {{1, 100}, {58, 300}, {61, 50}};
        s.waveOverTime = {{0, 1}, {600, 5}};
        const auto saves = game.DataDir() / "saves";
        std::filesystem::create_directories(saves);
        std::ofstream(saves / "stats.json") << s.ToJson();
        // The save is at that wave already, so starting it adds no point.
        std::ofstream(saves / "saveData.json")
            << R"({"SoundOn":true,"Coin":0.0,"Gem":0,"WaveNum":4,"ClearedWave":3,"Stat":{"MaxHealthLevel":1,)"
               R"("AttackLevel":1,"RangeLevel":8,"FireDelayLevel":1,"CriticalChanceLevel":1,"CriticalDamageLevel":1,)"
               R"("PerkTypes":[]},"Types":[102,104,103],"Levels":[0,0,0]})";
        Start();
        if (Hud().Find("OfflineReward")->ActiveSelf()) Click("OfflineReward/Close");
        panel = Ui().GetStatisticsPanel();
        ASSERT_NE(panel, nullptr);
    }
    bool Shown() { return panel->Shown(); }
    const std::string& Figure(const std::string& name) { return Text("Statistics/Fig" + name + "/Value"); }

    StatisticsPanel* panel = nullptr;
};

TEST_F(Statistics, TheHudButtonOpensAndClosesTheModalPanelWithAClick) {
    ASSERT_FALSE(Shown());
    const int clicks = Lines("Play ButtonClick");
    Click("StatisticsButton");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Lines("Play ButtonClick"), clicks + 1);
    // Open over the stat shop, it takes the presses meant for the rows under it.
    Click("StatShopButton");
    auto& buy = BuyButtonOf(StatRow(Game::Data::StatType::AttackLevel));
    const host::GameObject* cover = host::UIHitTest::CoveredBy(game.Scene(), buy);
    EXPECT_EQ(cover, &panel->Object()) << (cover ? cover->Name() : "nothing");
    EXPECT_EQ(host::UIHitTest::CoveredBy(game.Scene(), Button("StatisticsButton")), nullptr);

    Click("StatisticsButton");
    EXPECT_FALSE(Shown());
    Click("StatisticsButton");
    Click("Statistics/Close");
    EXPECT_FALSE(Shown());
}

TEST_F(Statistics, EveryFigureReadsAsTheStatisticsHoldItAndAmountsFollowTheNotation) {
    Click("StatisticsButton");
    EXPECT_EQ(Figure("GameSeconds"), "1 h 02 min");
    EXPECT_EQ(Figure("WallSeconds"), "40 min");
    EXPECT_EQ(Figure("LongestAbsenceMinutes"), "1 d 02 h");
    EXPECT_EQ(Figure("KillsEnemy2"), "1,234");
    EXPECT_EQ(Figure("Kills"), "1,236") << "all enemies, the bosses among them";
    EXPECT_EQ(Figure("BossesKilled"), "2");
    EXPECT_EQ(Figure("BossKills"), "Boss1 x2");
    EXPECT_EQ(Figure("HighestWave"), "5");
    EXPECT_EQ(Figure("CoinsFromKills"), "15k");
    EXPECT_EQ(Figure("StatLevelsBoughtRangeLevel"), "7");
    EXPECT_EQ(Text("Statistics/FigStatLevelsBoughtRangeLevel/Name"), "Range") << "named as the tables name it";
    EXPECT_EQ(Text("Statistics/FigPerkLevelsBoughtDotDamage/Name"), "Bleeding");
    // Every figure the panel lists is one the statistics know.
    for (const auto& f : panel->Figures()) EXPECT_TRUE(StatisticsPanel::KnownFigure(f.key)) << f.key;

    std::string error;
    ASSERT_TRUE(GetReference::Settings()->Set("Notation", "scientific", error));
    EXPECT_EQ(Figure("CoinsFromKills"), "1.50e4");
    // While shown it reads the statistics again every second.
    game.Run(65);
    EXPECT_EQ(Figure("GameSeconds"), "1 h 02 min");
}

TEST_F(Statistics, TheChartsDrawTheLastHourOfCoinsByMinuteAndTheWavesOverTimePlayed) {
    Click("StatisticsButton");
    const host::ChartRenderer& coins = *panel->CoinsChart();
    // Minute 62 is now: minute 1 is more than an hour back.
    ASSERT_EQ(coins.Points().size(), 2u);
    EXPECT_FLOAT_EQ(coins.Points()[0].x, -4.f);
    EXPECT_FLOAT_EQ(coins.Points()[0].y, 300.f);
    EXPECT_FLOAT_EQ(coins.Points()[1].x, -1.f);
    EXPECT_FLOAT_EQ(coins.XFrom(), -59.5f);
    EXPECT_FLOAT_EQ(coins.XTo(), 0.5f);
    EXPECT_EQ(coins.Bars().size(), 2u);
    EXPECT_EQ(Text("Statistics/CoinsChart/Top"), "300 / min");

    const host::ChartRenderer& waves = *panel->WaveChart();
    // In minutes played; the last wave holds until now.
    ASSERT_EQ(waves.Points().size(), 3u);
    EXPECT_FLOAT_EQ(waves.Points()[1].x, 10.f);
    EXPECT_FLOAT_EQ(waves.Points()[1].y, 5.f);
    EXPECT_NEAR(waves.Points()[2].x, 62.f + 5.f / 60.f, 0.05f);
    EXPECT_FLOAT_EQ(waves.Points()[2].y, 5.f);
    EXPECT_FLOAT_EQ(waves.XFrom(), 0.f);
    EXPECT_EQ(waves.Polyline().size(), 5u);
    EXPECT_EQ(Text("Statistics/WaveChart/Top"), "5");
    EXPECT_EQ(Text("Statistics/WaveChart/To"), "1 h 02 min");
}

}  // namespace
