// The statistics: what the game's events add up to, the two bounded series,
// their file beside the saves across restarts and absences, and a broken
// file that costs the statistics but never a save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>

#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Game::Data::EnemyType;
using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::GameStatistics;
using Game::OutGame::StatisticsKeeper;
using Game::Util::GetReference;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;
using outgame_test::WriteText;

// Adds up the coins over all minutes of the series, to compare with the running totals; an empty
// series gives 0.
double Sum(const std::vector<GameStatistics::MinuteCoins>& series) {
    return std::accumulate(series.begin(), series.end(), 0.0,
                           [](double s, const GameStatistics::MinuteCoins& m) { return s + m.coins; });
}

// The keeper is fed by hand on a bare scene, one step of 60 seconds per minute. Kills come before
// the step, so the pass with minute = 0 is booked under minute 0.
TEST(StatisticsSeries, CoinsPerMinuteKeepTheLastHourOfPlay) {
    host::Scene scene;
    StatisticsKeeper keeper(scene);
    for (int minute = 0; minute < 90; ++minute) {
        keeper.OnKilled(EnemyType::Enemy1, false, minute + 1.0);
        keeper.OnKilled(EnemyType::Enemy2, true, 0.5);  // a wave clear's pay counts as earned too
        scene.Step(60.f);
    }
    const GameStatistics& s = keeper.Current();
    // After 90 steps the current minute is 90, and an hour ending there covers minutes 31 to 90.
    // Minutes without coins have no entry, which leaves 31 to 89, or 59 entries.
    ASSERT_EQ(s.coinsPerMinute.size(), 59u) << "the hour ends with minute 90, which has earned nothing yet";
    EXPECT_EQ(s.coinsPerMinute.front().minute, 31);
    EXPECT_EQ(s.coinsPerMinute.back().minute, 89);
    // Minute 89 earned 89 + 1 = 90 from the kill and 0.5 from the wave clear.
    EXPECT_DOUBLE_EQ(s.coinsPerMinute.back().coins, 90.5);
    EXPECT_EQ(s.kills.at(EnemyType::Enemy1), 90);
    EXPECT_EQ(s.kills.count(EnemyType::Enemy2), 0u) << "removed at a wave clear, not killed";
    EXPECT_EQ(s.removedAtWaveClear, 90);
    EXPECT_DOUBLE_EQ(s.gameSeconds, 90 * 60.0);
    // An hour of nothing empties it.
    scene.Step(3600.f);
    EXPECT_TRUE(keeper.Current().coinsPerMinute.empty());
}

// Feeds in 2000 waves, far more than the series is meant to hold, and checks that it thins out
// without losing its first or last point.
TEST(StatisticsSeries, TheWaveSeriesStaysBoundedAndSpansAllOfPlay) {
    host::Scene scene;
    StatisticsKeeper keeper(scene);
    for (int wave = 0; wave < 2000; ++wave) {
        keeper.OnWaveStarted(wave);
        keeper.OnWaveStarted(wave);  // a start at the wave shown last adds nothing
        scene.Step(60.f);
    }
    const auto& points = keeper.Current().waveOverTime;
    EXPECT_LE(points.size(), GameStatistics::kMaxWavePoints);
    // The upper limit alone would pass with just two points left. This lower one demands that
    // thinning keeps a useful amount of detail.
    EXPECT_GE(points.size(), GameStatistics::kMaxWavePoints / 2);
    EXPECT_EQ(points.front().wave, 1);
    // OnWaveStarted takes a wave counted from 0 and the series stores it counted from 1, so the
    // last call, with 1999, is stored as 2000.
    EXPECT_EQ(points.back().wave, 2000);
    // The step comes after the start in each pass, so the last wave began after 1999 steps, not
    // 2000.
    EXPECT_DOUBLE_EQ(points.back().seconds, 1999 * 60.0);
    // Times must rise strictly, so the repeated starts above may not leave two points at the same
    // second.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].seconds, points[i].seconds);
    EXPECT_EQ(keeper.Current().highestWave, 2000);
}

// One event of several kinds is fed in first, so that most parts of the text hold something other
// than zero when it is read back.
TEST(StatisticsText, TheFileReadsBackAndValuesNoGameWritesAreRefused) {
    host::Scene scene;
    StatisticsKeeper keeper(scene);
    keeper.OnWaveStarted(9);
    keeper.OnKilled(EnemyType::Boss1, false, 500);
    keeper.OnStatBought(StatType::RangeLevel, 60);
    keeper.OnPerkBought(PerkType::Penetrate, 2);
    // Ten hours away, in minutes, and the coins paid for them. The keeper records the length it is
    // given and does not cut it to the paid time.
    keeper.Returned(600, 1920);
    scene.Step(5.f);
    const GameStatistics s = keeper.Current();
    EXPECT_EQ(s.bossesKilled, 1);
    EXPECT_EQ(s.timesOffline, 1);
    EXPECT_EQ(s.longestAbsenceMinutes, 600) << "the whole absence, not the eight paid hours";
    GameStatistics back;
    std::string error;
    ASSERT_TRUE(GameStatistics::FromJson(s.ToJson(), back, error)) << error;
    EXPECT_EQ(back, s);
    // Besides text that is no JSON object, these hold an unknown enemy, negative amounts, text for
    // a number, a wave far beyond the range of a 32-bit count, minutes that run backwards and a
    // point without its wave.
    for (const char* broken : {
             "", "[1]", R"({"Kills": {"Dragon": 1}})", R"({"Kills": {"Enemy1": -1}})", R"({"GameSeconds": -5})",
             R"({"CoinsSpent": "lots"})", R"({"HighestWave": 1e12})", R"({"Version": 0})",
             R"({"CoinsPerMinute": [{"Minute": 5, "Coins": 1}, {"Minute": 4, "Coins": 1}]})",
             R"({"WaveOverTime": [{"Seconds": 1}]})"}) {
        // Starts from filled statistics, so a read that stopped halfway or cleared the output
        // first would be noticed.
        GameStatistics out = s;
        EXPECT_FALSE(GameStatistics::FromJson(broken, out, error)) << broken;
        EXPECT_EQ(out, s) << broken;
    }
}

// Plays whole games on one folder and one clock. Both outlive a Launch, which is what lets a test
// quit, move the clock on and start again as if the player had been away.
class StatisticsFile : public ::testing::Test {
protected:
    SaveGame& Launch() {
        // The old game must be gone before the new one reads the same folder and takes its place
        // in GetReference. What earlier calls to Launch or Stats returned is invalid afterwards.
        game_.reset();
        game_ = std::make_unique<SaveGame>(scratch_ / "data", clock_);
        game_->Start();
        return *game_;
    }
    // Moves the clock and the scene together in frames of a sixtieth of a second, so wall time and
    // game time stay in step. 75 seconds make 4500 frames, and the rounded 16667 microseconds add
    // up to 75.0015 seconds, which is why the checks on time allow a tolerance.
    void Play(SaveGame& g, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            clock_->Advance(std::chrono::microseconds(16667));
            g.Scene().Step(1.f / 60.f);
        }
    }
    // Looks up the running game's keeper on each call and returns a reference into it. Copy the
    // value if it is needed after the next Launch or reset.
    const GameStatistics& Stats() { return GetReference::Statistics()->Current(); }

    ScratchDir scratch_;
    std::shared_ptr<host::FixedClock> clock_ = std::make_shared<host::FixedClock>(outgame_test::TestNow());
    std::unique_ptr<SaveGame> game_;
};

TEST_F(StatisticsFile, AWaveOfPlayAddsUpToWhatTheGameDid) {
    SaveGame& g = Launch();
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(StatType::AttackLevel, nullptr),
              Game::OutGame::PurchaseResult::Bought);
    // The perk is paid in gems, so one is given first; this is the single gem that gemsSpent
    // reports below.
    g.Vars().Gem = 1;
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyPerk(PerkType::Penetrate, nullptr), Game::OutGame::PurchaseResult::Bought);
    Play(g, 75);  // past the first wave's end
    const GameStatistics& s = Stats();
    auto* waves = GetReference::EnemyManager();
    EXPECT_GT(s.TotalKills(), 10);
    // The enemy manager keeps its own counts, so agreement shows that no kill was missed or
    // counted twice on the way to the statistics.
    EXPECT_EQ(s.TotalKills(), static_cast<int64_t>(waves->Kills()));
    EXPECT_EQ(s.removedAtWaveClear, static_cast<int64_t>(waves->ClearedOnWaveEnd()));
    EXPECT_EQ(s.highestWave, 2);
    EXPECT_EQ(s.wavesCleared, 1);
    EXPECT_EQ(s.statLevelsBought.at(StatType::AttackLevel), 1);
    EXPECT_EQ(s.perkLevelsBought.at(PerkType::Penetrate), 1);
    EXPECT_DOUBLE_EQ(s.coinsSpent, 40);
    EXPECT_EQ(s.gemsSpent, 1);
    // Every coin earned is in the statistics, and in the minutes of play it came in.
    EXPECT_DOUBLE_EQ(1000 + s.coinsFromKills + s.coinsFromWaveClears - s.coinsSpent, g.Vars().Coin);
    EXPECT_DOUBLE_EQ(Sum(s.coinsPerMinute), s.coinsFromKills + s.coinsFromWaveClears);
    EXPECT_NEAR(s.gameSeconds, 75.0, 0.05);
    EXPECT_NEAR(s.wallSeconds, 75.0, 0.05);
    // Written with the save, in the same hand-over.
    g.Saves().Save();
    const nlohmann::json file = nlohmann::json::parse(ReadText(g.SaveFolder() + "stats.json"));
    EXPECT_EQ(file["Kills"]["Enemy1"].get<int64_t>(), s.kills.at(EnemyType::Enemy1));
}

TEST_F(StatisticsFile, TheyOutliveTheRunAndCountTheAbsence) {
    SaveGame& g = Launch();
    Play(g, 30);
    g.Root().OnApplicationQuit();
    // A copy, because the next Launch destroys the keeper this comes from.
    const GameStatistics before = Stats();
    ASSERT_GT(before.TotalKills(), 0);

    clock_->Advance(600min);  // ten hours away: eight are paid
    SaveGame& again = Launch();
    const GameStatistics& after = Stats();
    EXPECT_EQ(after.kills, before.kills);
    EXPECT_DOUBLE_EQ(after.coinsFromKills, before.coinsFromKills);
    // The absence must not count as play, so game time stays where it was at the quit.
    EXPECT_NEAR(after.gameSeconds, before.gameSeconds, 1e-9);
    EXPECT_EQ(after.timesOffline, 1);
    EXPECT_EQ(after.longestAbsenceMinutes, 600);
    EXPECT_DOUBLE_EQ(after.coinsFromOffline, again.Saves().OfflineCoin());
    EXPECT_EQ(again.Saves().OfflineMinutes(), 480);
    // A start a few seconds later is no absence.
    again.Root().OnApplicationQuit();
    clock_->Advance(20s);
    Launch();
    EXPECT_EQ(Stats().timesOffline, 1);
}

TEST_F(StatisticsFile, ABrokenFileCostsTheStatisticsButNeverASave) {
    SaveGame& g = Launch();
    Play(g, 20);
    g.Root().OnApplicationQuit();
    g.Saves().Save();  // a second save: the first file is now the backup too
    // Waits until both saves are on disk, so that the file and its backup are complete before the
    // test spoils one of them.
    g.Saves().Flush();
    const int64_t kills = Stats().TotalKills();
    ASSERT_GT(kills, 0);
    const std::string file = g.SaveFolder() + "stats.json";
    // The game has to end before the file is overwritten, or it could still write good statistics
    // over the broken text. The kills and the path were copied out above for the same reason.
    game_.reset();

    // The file broken: its backup stands in, and the file is kept aside.
    WriteText(file, "{\"Kills\": ");
    SaveGame& second = Launch();
    // Equal kills show that the backup was read; falling back to zero would fail here.
    EXPECT_EQ(Stats().TotalKills(), kills);
    EXPECT_EQ(second.CountLinesStartingWith("Statistics file " + file + " cannot be used"), 1);
    int aside = 0;
    // Play moved the clock, so the time in the name is not spelled out. The folder is searched by
    // prefix instead, and the count makes sure there is just one such file.
    for (const std::string& name : outgame_test::Listing(second.SaveFolder()))
        if (name.rfind("stats.json.broken-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadText(second.SaveFolder() + name), "{\"Kills\": ");
        }
    EXPECT_EQ(aside, 1) << "the broken file is kept aside";
    game_.reset();

    // Both broken: zero, one line, and the save loads and saves as ever.
    WriteText(file, "garbage");
    WriteText(file + ".bak", "garbage");
    SaveGame& third = Launch();
    EXPECT_EQ(Stats().TotalKills(), 0);
    // Two files failed to load, yet only one line may be written about it.
    EXPECT_EQ(third.CountLinesStartingWith("Statistics file " + file), 1);
    EXPECT_NE(third.Lines()[third.FindLine("Statistics file ")].find("counting from zero"), std::string::npos);
    EXPECT_EQ(third.FindLine("Made New Save"), -1) << "the save itself was fine";
    third.Vars().Gem = 55;
    third.Saves().Save();
    EXPECT_EQ(nlohmann::json::parse(ReadText(third.SaveFile()))["Gem"], 55);
    // Tests only that the text parses as JSON, which "garbage" would not.
    EXPECT_TRUE(nlohmann::json::accept(ReadText(file))) << "the next save wrote good statistics";
}

// A kill between the statistics of a save and its save data leaves the
// statistics one save ahead of the save on disk; the restart takes the
// statistics of the save that landed, and puts them back in the file's place
// so that the ones of the save that never landed never become a backup.
TEST_F(StatisticsFile, AfterAKillBetweenTheFilesTheStatisticsAreThoseOfTheSaveThatLanded) {
    SaveGame& g = Launch();
    Play(g, 20);
    g.Saves().Save();
    g.Saves().Flush();
    const std::string folder = g.SaveFolder();
    const std::string landedData = ReadText(folder + "saveData.json");
    const std::string landedTime = ReadText(folder + "saveTime.json");
    const std::string landedStats = ReadText(folder + "stats.json");
    const int64_t landedKills = Stats().TotalKills();
    ASSERT_GT(landedKills, 0);
    // One save more: the purchase's.
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(StatType::AttackLevel, nullptr),
              Game::OutGame::PurchaseResult::Bought);
    g.Saves().Flush();
    game_.reset();
    // As a kill after the statistics of the last save and before its save data.
    ASSERT_EQ(ReadText(folder + "stats.json.bak"), landedStats);
    WriteText(folder + "saveData.json", landedData);
    WriteText(folder + "saveTime.json", landedTime);

    SaveGame& second = Launch();
    EXPECT_EQ(Stats().TotalKills(), landedKills);
    const auto& bought = Stats().statLevelsBought;
    const auto attack = bought.find(StatType::AttackLevel);
    EXPECT_TRUE(attack == bought.end() || attack->second == 0)
        << "the purchase of the save that never landed is not counted";
    EXPECT_EQ(Stats().coinsSpent, 0.0);
    EXPECT_EQ(second.CountLinesStartingWith("Statistics file " + folder + "stats.json is of a save that never landed"),
              1);
    EXPECT_EQ(ReadText(folder + "stats.json"), landedStats);
    second.Saves().Save();
    second.Saves().Flush();
    EXPECT_EQ(ReadText(folder + "stats.json.bak"), landedStats) << "the backup is still the landed save's";
    game_.reset();

    // A file of an older game carries no mark: it is taken as it is.
    nlohmann::json unmarked = nlohmann::json::parse(landedStats);
    unmarked.erase("SaveMark");
    unmarked["BossesKilled"] = 7;
    WriteText(folder + "stats.json", unmarked.dump());
    Launch();
    EXPECT_EQ(Stats().bossesKilled, 7);
}

// The same cut in the first save after a brand-new one: the new save wrote no
// statistics of its own, so the start wrote them for it.
TEST_F(StatisticsFile, AfterAKillInTheFirstSaveOfANewGameTheStatisticsStartFromZero) {
    SaveGame& g = Launch();
    const std::string folder = g.SaveFolder();
    const std::string newData = ReadText(folder + "saveData.json");
    const std::string newTime = ReadText(folder + "saveTime.json");
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(StatType::AttackLevel, nullptr),
              Game::OutGame::PurchaseResult::Bought);
    g.Saves().Flush();
    game_.reset();
    WriteText(folder + "saveData.json", newData);
    WriteText(folder + "saveTime.json", newTime);
    Launch();
    EXPECT_EQ(Stats().coinsSpent, 0.0) << "the purchase of the save that never landed is not counted";
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::AttackLevel), 1);
}

}  // namespace
