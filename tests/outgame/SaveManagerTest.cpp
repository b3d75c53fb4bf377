// The save files in a running game: the first start, saving and loading
// back, the offline reward, and files that are broken, missing or replaced.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Data/Enums.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using Game::Data::PerkType;
using Game::Data::StatType;
using Game::Util::GetReference;
using host::DateTime;
using host::FixedClock;
using outgame_test::Listing;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;
using outgame_test::TestNow;
using outgame_test::WriteText;

// Starts whole games on prepared save folders and checks what is loaded, paid, repaired, set aside
// and written back. A typical test copies the played fixture into a scratch folder, spoils or
// replaces a file, and runs the first frame, in which the save is loaded; it then looks at the
// game's state, its log lines and the files. The path accessors of SaveGame wait for the save
// writer, so a file read through them is up to date. The clock stands still, which makes the time
// away and the names of set-aside files predictable.
const std::string kPlayed = std::string(IDLE_TEST_FIXTURES) + "/saves/played";

// Parsing throws on text that is not JSON, so reading a file through this also proves that the
// game wrote it whole.
nlohmann::json Json(const std::string& path) {
    return nlohmann::json::parse(ReadText(path));
}

// The same form that JsonDateTime writes, so a test can place the last save at a moment of its
// choice.
std::string TimeText(DateTime t) {
    return "{\"value\":" + std::to_string(t.ToFileTime()) + "}";
}

// Replaces one top-level key, or adds it at the end if it is absent. The ordered type keeps the
// other keys where they were; the plain json type would sort them by name.
std::string Patched(const std::string& text, const char* key, nlohmann::json value) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    j[key] = std::move(value);
    return j.dump();
}

// Names in the save folder that are neither of the two save files, the
// backup, nor the statistics written beside them.
std::vector<std::string> Others(const std::string& folder) {
    const std::set<std::string> known = {"saveData.json", "saveTime.json", "saveData.json.bak", "stats.json",
                                         "stats.json.bak"};
    std::vector<std::string> out;
    // Listing returns a set, so the names come out sorted and without repeats.
    for (const std::string& name : Listing(folder))
        if (!known.contains(name)) out.push_back(name);
    return out;
}

// Data() is a path that the fixture does not create, so a first start finds no folder unless
// PutPlayedSave() has copied one there. Tests that loop over cases build their own ScratchDir and
// SaveGame and leave game_ empty, which keeps a single game alive at a time.
class SaveFiles : public ::testing::Test {
protected:
    std::string Data() const { return scratch_ / "data"; }
    // The fixture's save, copied to where the game looks.
    void PutPlayedSave() { fs::copy(kPlayed, Data(), fs::copy_options::recursive); }
    // Runs the first frame before returning, so the caller sees the state after loading. The
    // reference, and anything taken from it, is valid until the next Launch(), which destroys this
    // game.
    SaveGame& Launch() {
        // Assigning the new game without this reset would construct it while the old one was still
        // alive, since the assignment drops the old one last.
        game_.reset();  // one game at a time: the roots are single instances
        game_ = std::make_unique<SaveGame>(Data(), clock_);
        game_->Start();
        return *game_;
    }

    // Members are destroyed in reverse order, so with the folder declared first, the game is gone
    // before its files are removed.
    ScratchDir scratch_;
    // Shared by successive launches: a restart happens at the same moment unless a test advances
    // the clock.
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(TestNow());
    std::unique_ptr<SaveGame> game_;
};

TEST_F(SaveFiles, FirstStartMakesTheFolderAndANewSave) {
    ASSERT_FALSE(fs::exists(Data()));
    SaveGame& g = Launch();

    const int missing = g.FindLine("No such saveFile exists");
    const int made = g.FindLine("Made New Save: " + g.SaveFile());
    // FindLine gives -1 when there is no such line, which would make the order check below pass
    // for the wrong reason.
    ASSERT_GE(missing, 0);
    EXPECT_GT(made, missing);
    // The two save files, and the statistics of that save.
    EXPECT_EQ(Listing(g.SaveFolder()), (std::set<std::string>{"saveData.json", "saveTime.json", "stats.json"}));

    auto& v = g.Vars();
    EXPECT_TRUE(v.SoundOn);
    EXPECT_EQ(v.Coin, 1000.0) << "a first start pays no offline reward";
    EXPECT_EQ(v.Gem, 1);
    EXPECT_EQ(v.WaveNum, 0);
    EXPECT_EQ(v.ClearedWave, 0);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::AttackLevel), 1);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::CriticalDamageLevel), 1);
    // Nine is the full set of perk types, None included, as the saved list 0, 101 to 108 shows in
    // a later test. The file compared below lists the offered ones instead.
    EXPECT_EQ(v.CurrentPerks.size(), 9u);

    // The new file lists exactly the perks offered from the start, each at 0.
    const std::vector<PerkType> offered = GetReference::DataManager()->GetUnlockedPerks();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(offered.empty());
    nlohmann::json file = Json(g.SaveFile());
    ASSERT_EQ(file["Types"].size(), offered.size());
    for (size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(file["Types"][i].get<int>(), static_cast<int>(offered[i]));
        EXPECT_EQ(file["Levels"][i].get<int>(), 0);
    }
    // Making the new save also stamps the time, so the next start has a moment to count from.
    EXPECT_EQ(Json(g.TimeFile())["value"].get<int64_t>(), TestNow().ToFileTime());
}

TEST_F(SaveFiles, WhatWasSavedComesBackAfterARestart) {
    {
        // This reference belongs to the first game. The block ends its life before the second
        // Launch() destroys that game.
        auto& v = Launch().Vars();
        v.SoundOn = false;
        v.Coin = 98765.4321;
        v.Gem = 12;
        v.WaveNum = 23;
        v.ClearedWave = 22;
        v.Stat.Level(Game::Data::StatType::AttackLevel) = 7;
        v.Stat.Level(Game::Data::StatType::FireDelayLevel) = 3;
        v.SetPerkLevel(PerkType::Electric, 2);
        v.SetPerkLevel(PerkType::Stun, 1);
        game_->Root().OnApplicationQuit();
        // The argument is built first, and SaveFile() waits for the writer, so the line is already
        // logged when the count is taken. A count of 1 shows that quitting saves once.
        EXPECT_EQ(game_->CountLinesStartingWith("Save Success: " + game_->SaveFile()), 1);
    }
    auto& v = Launch().Vars();  // the same moment: no time away
    EXPECT_FALSE(v.SoundOn);
    // Compared exactly: no time has passed, so no reward is added, and the amount must not be
    // rounded on its way through the file.
    EXPECT_EQ(v.Coin, 98765.4321);
    EXPECT_EQ(v.Gem, 12);
    EXPECT_EQ(v.WaveNum, 23);
    EXPECT_EQ(v.ClearedWave, 22);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::AttackLevel), 7);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::FireDelayLevel), 3);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::Electric), 2);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::Stun), 1);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::Penetrate), 0);
}

TEST_F(SaveFiles, AHandWrittenSaveLoadsAndIsAppliedToTheGame) {
    PutPlayedSave();
    SaveGame& g = Launch();
    auto& v = g.Vars();
    EXPECT_FALSE(v.SoundOn);
    EXPECT_EQ(v.Gem, 3);
    EXPECT_EQ(v.WaveNum, 5);
    EXPECT_EQ(v.ClearedWave, 4);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::MutipleBullet), 2);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::Penetrate), 0);

    // Applied: the perk manager got the levels held, the player the stat values of the saved levels.
    auto* perks = GetReference::PerkManager();
    EXPECT_EQ(perks->AppliedLevelOf(PerkType::MutipleBullet), 2);
    EXPECT_EQ(perks->AppliedLevelOf(PerkType::KnockBack), 1);
    auto* data = GetReference::DataManager();
    auto& stat = GetReference::PlayerManager()->Stat;
    // The second argument is the level in the fixture, so the player must hold the table's value
    // for level 3 and not the level number itself.
    EXPECT_EQ(stat.AttackDamage, data->GetStatOf(StatType::AttackLevel, 3));
    EXPECT_EQ(stat.AttackRange, data->GetStatOf(StatType::RangeLevel, 2));
    EXPECT_EQ(stat.FireDelay, data->GetStatOf(StatType::FireDelayLevel, 4));
    EXPECT_EQ(stat.CriticalChance, data->GetStatOf(StatType::CriticalChanceLevel, 2));
    EXPECT_EQ(stat.CriticalDamageMultiplier, data->GetStatOf(StatType::CriticalDamageLevel, 5));

    // Once saved from a loaded state, the file lists all nine perk types, None first.
    g.Saves().Save();
    nlohmann::json file = Json(g.SaveFile());
    // The fixture holds two perks; the others are filled in at level 0. MutipleBullet (101) at
    // index 1 pairs with level 2 below, and KnockBack (103) at index 3 with level 1.
    EXPECT_EQ(file["Types"], nlohmann::json({0, 101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(file["Levels"], nlohmann::json({0, 2, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(file["Stat"]["AttackLevel"].get<int>(), 3);
    // The record has a SaveTime field, but the time goes to a file of its own.
    EXPECT_FALSE(file.contains("SaveTime"));
}

TEST_F(SaveFiles, OfflineRewardPaysWholeMinutesOfTheLastClearedWaveUpToEightHours) {
    using namespace std::chrono_literals;
    // away is the time since the last save and minutes is what should be paid for it. Part minutes
    // are dropped, so 90 and a half minutes pay 90; 481 minutes are held to 480; a negative time
    // pays nothing.
    struct Case {
        const char* name;
        DateTime::Ticks away;
        int minutes;
    } cases[] = {
        {"no time", 0s, 0},           {"59 seconds", 59s, 0},
        {"2 minutes", 2min, 2},       {"90 minutes and a half", 90min + 30s, 90},
        {"480 minutes", 480min, 480}, {"481 minutes", 481min, 480},
        {"10 hours", 10h, 480},       {"clock set back an hour", -1h, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(kPlayed, data, fs::copy_options::recursive);
        // Subtracting the time away puts the last save in the past. For the case of -1h it lands
        // an hour after now, which gives the log line about 60 minutes ahead.
        WriteText(data + "/saves/saveTime.json", TimeText(TestNow().Plus(-c.away)));

        // Declared after the scratch folder, so it is destroyed first, and before the next case
        // starts another game.
        SaveGame g(data, clock_);
        g.Start();
        // Wave 4 is the fixture's ClearedWave. The wave in progress, 5, does not set the rate.
        const double perMinute = GetReference::DataManager()->GetWaveCoin(4);
        ASSERT_GT(perMinute, 0.0) << "the cleared wave must pay something for the reward to show";
        EXPECT_EQ(g.Saves().OfflineMinutes(), c.minutes);
        EXPECT_DOUBLE_EQ(g.Saves().OfflineCoin(), perMinute * c.minutes);
        // 2500.5 is what the fixture holds, so 90 minutes must give 2500.5 plus 90 times the rate.
        EXPECT_DOUBLE_EQ(g.Vars().Coin, 2500.5 + perMinute * c.minutes);
        if (c.away < 0s) {
            EXPECT_GE(g.FindLine("The last save lies 60 minutes ahead of the clock"), 0);
        }
    }
}

// Every way a save-data file can be unusable.
struct BrokenCase {
    const char* name;
    std::string text;
};
std::vector<BrokenCase> BrokenSaves() {
    const std::string good = ReadText(kPlayed + "/saves/saveData.json");
    // The binary case states its length because the text contains a NUL byte; built from the
    // literal alone, the string would end there after ten bytes.
    return {
        {"empty", ""},
        {"cut off", good.substr(0, good.size() / 2)},
        {"binary", std::string("\x01\x02garbage\xff\0\x7f", 13)},
        {"no gems", R"({"SoundOn":true,"Coin":5,"WaveNum":0,"ClearedWave":0,"Stat":{},"Types":[],"Levels":[]})"},
        {"coins as text", Patched(good, "Coin", "lots")},
        {"stat as a list", Patched(good, "Stat", nlohmann::json::array({1, 2}))},
        {"unequal perk lists", Patched(good, "Levels", nlohmann::json::array({2}))},
    };
}

TEST_F(SaveFiles, ABrokenSaveIsKeptAsideAndTheGameStartsAfresh) {
    for (const BrokenCase& c : BrokenSaves()) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(kPlayed, data, fs::copy_options::recursive);
        WriteText(data + "/saves/saveData.json", c.text);

        SaveGame g(data, clock_);
        g.Start();
        // The old bytes are still on disk under a name that says what happened.
        const std::vector<std::string> aside = Others(g.SaveFolder());
        ASSERT_EQ(aside.size(), 1u);
        // The name carries the game clock's time in UTC: 12:00:00 on 5 March 2024 becomes
        // 20240305T120000Z.
        EXPECT_EQ(aside[0], "saveData.json.broken-20240305T120000Z");
        EXPECT_EQ(ReadText(g.SaveFolder() + aside[0]), c.text);
        EXPECT_GE(g.FindLine("Save file " + g.SaveFile() + " cannot be used ("), 0);
        EXPECT_NE(g.Lines()[g.FindLine("Save file " + g.SaveFile())].find("there is no backup; started a new save"),
                  std::string::npos);
        // ...and the game goes on from a new save, which is on disk and readable.
        EXPECT_GE(g.FindLine("Made New Save: "), 0);
        // The starting amount, not the fixture's 2500.5: nothing from the unusable save leaks into
        // the new one.
        EXPECT_EQ(g.Vars().Coin, 1000.0);
        EXPECT_EQ(Json(g.SaveFile())["Coin"].get<double>(), 1000.0);
        g.Saves().Save();
        EXPECT_EQ(Others(g.SaveFolder()).size(), 1u) << "saving must not touch the broken copy";
    }
}

TEST_F(SaveFiles, TwoBrokenSavesInOneSecondKeepBothCopies) {
    PutPlayedSave();
    WriteText(Data() + "/saves/saveData.json", "first");
    Launch();
    // By now the first game has replaced "first" with a new save, so this spoils the file a second
    // time.
    WriteText(Data() + "/saves/saveData.json", "second");
    // The clock has not moved, so the second copy would get the same name as the first. It takes
    // the suffix -2 instead of overwriting it.
    Launch();
    const std::string folder = Data() + "/saves/";
    EXPECT_EQ(ReadText(folder + "saveData.json.broken-20240305T120000Z"), "first");
    EXPECT_EQ(ReadText(folder + "saveData.json.broken-20240305T120000Z-2"), "second");
}

// The played fixture with other coins, written as the backup of a broken save.
std::string BackupWithCoins(double coins) {
    return Patched(ReadText(kPlayed + "/saves/saveData.json"), "Coin", coins);
}

TEST_F(SaveFiles, ABrokenSaveFallsBackToItsBackup) {
    for (const BrokenCase& c : BrokenSaves()) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(kPlayed, data, fs::copy_options::recursive);
        WriteText(data + "/saves/saveData.json", c.text);
        // 777.25 is neither the fixture's 2500.5 nor the 1000 of a new save, so the amount alone
        // tells where the game loaded from.
        WriteText(data + "/saves/saveData.json.bak", BackupWithCoins(777.25));
        // The last save is set to now, which keeps an offline reward from blurring the amounts
        // checked below.
        WriteText(data + "/saves/saveTime.json", TimeText(TestNow()));

        SaveGame g(data, clock_);
        g.Start();
        EXPECT_EQ(g.Vars().Coin, 777.25);
        EXPECT_EQ(g.Vars().WaveNum, 5) << "everything else comes from the backup too";
        EXPECT_EQ(g.Vars().FindLevelOfPerk(PerkType::MutipleBullet), 2);
        EXPECT_LT(g.FindLine("Made New Save"), 0);
        const int line = g.FindLine("Save file " + g.SaveFile() + " cannot be used (");
        ASSERT_GE(line, 0);
        EXPECT_NE(g.Lines()[line].find("; loaded the backup " + g.BackupFile()), std::string::npos) << g.Lines()[line];
        const std::vector<std::string> aside = Others(g.SaveFolder());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(g.SaveFolder() + aside[0]), c.text);
        // The next save writes the backup's progress, and the backup is still good.
        g.Saves().Save();
        EXPECT_EQ(Json(g.SaveFile())["Coin"].get<double>(), 777.25);
        // A save normally moves the previous file into the backup. After a fallback the previous
        // file was the broken one, so the good backup must not be replaced by it.
        EXPECT_EQ(Json(g.BackupFile())["Coin"].get<double>(), 777.25);
    }
}

TEST_F(SaveFiles, ABrokenSaveWithABrokenBackupStartsAfreshKeepingBoth) {
    PutPlayedSave();
    // One file is cut-off JSON and the other is valid JSON that is not an object, so the two are
    // refused for different reasons.
    WriteText(Data() + "/saves/saveData.json", "{\"Coin\":");
    WriteText(Data() + "/saves/saveData.json.bak", "[]");
    SaveGame& g = Launch();
    EXPECT_EQ(g.Vars().Coin, 1000.0);
    EXPECT_GE(g.FindLine("Made New Save: "), 0);
    const int line = g.FindLine("Save file " + g.SaveFile() + " cannot be used (");
    ASSERT_GE(line, 0);
    EXPECT_NE(g.Lines()[line].find("the backup " + g.BackupFile() + " cannot be used either"), std::string::npos)
        << g.Lines()[line];
    EXPECT_EQ(ReadText(g.SaveFolder() + "saveData.json.broken-20240305T120000Z"), "{\"Coin\":");
    // The copy keeps the .bak in its name, so the two set-aside files cannot collide even with the
    // same time stamp.
    EXPECT_EQ(ReadText(g.SaveFolder() + "saveData.json.bak.broken-20240305T120000Z"), "[]");
}

TEST_F(SaveFiles, AMissingSaveWithABackupLoadsTheBackup) {
    PutPlayedSave();
    // The rename leaves a good backup and no save file at all, so there is nothing to set aside.
    fs::rename(Data() + "/saves/saveData.json", Data() + "/saves/saveData.json.bak");
    WriteText(Data() + "/saves/saveTime.json", TimeText(TestNow()));
    SaveGame& g = Launch();
    EXPECT_EQ(g.Vars().Coin, 2500.5);
    // A first start logs this line too. The next check is what tells loading the backup from
    // making a new save.
    EXPECT_GE(g.FindLine("No such saveFile exists"), 0);
    EXPECT_GE(g.FindLine("Save file " + g.SaveFile() + " is missing; loaded the backup " + g.BackupFile()), 0);
    EXPECT_LT(g.FindLine("Made New Save"), 0);
}

TEST_F(SaveFiles, TemporariesOfAKilledRunAreRemovedAtStartAndNothingElse) {
    PutPlayedSave();
    const std::string f = Data() + "/saves/";
    // The names to be removed are a dot, the name of a save file or its backup, ".tmp-" and six
    // characters, plus the backup's ".link" name.
    const std::vector<std::string> stale = {".saveData.json.tmp-a1B2c3", ".saveTime.json.tmp-XyZ789",
                                            ".saveData.json.bak.tmp-000000", "saveData.json.bak.link"};
    // Near misses: eight characters after ".tmp-", a file with an unrelated name, and a matching
    // ending on a name that is no save file. The game must leave these alone.
    const std::vector<std::string> kept = {".saveData.json.tmp-toolong1", "notes.txt", ".other.tmp-abcdef"};
    for (const auto& n : stale) WriteText(f + n, "x");
    for (const auto& n : kept) WriteText(f + n, "x");
    WriteText(f + "saveTime.json", TimeText(TestNow()));
    SaveGame& g = Launch();
    EXPECT_EQ(g.Vars().Coin, 2500.5);
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(f + n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(f + n)) << n;
    EXPECT_GE(g.FindLine("Removed 4 temporary files left by an interrupted save"), 0);
}

TEST_F(SaveFiles, WavesAtTheIntegerLimitAreRepairedAndPlayOn) {
    PutPlayedSave();
    nlohmann::json j = Json(kPlayed + "/saves/saveData.json");
    // This is the largest 32-bit int, so adding one to reach the next wave would overflow, which
    // is undefined for signed numbers. The repair lowers such values to kMaxCount.
    j["WaveNum"] = 2147483647;
    j["ClearedWave"] = 2147483647;
    j["Stat"]["AttackLevel"] = 2147483647;
    WriteText(Data() + "/saves/saveData.json", j.dump());
    SaveGame& g = Launch();
    using Game::OutGame::Save::SaveData;
    EXPECT_EQ(g.Vars().WaveNum, SaveData::kMaxCount);
    EXPECT_EQ(g.Vars().ClearedWave, SaveData::kMaxCount);
    EXPECT_EQ(g.Vars().Stat.Level(Game::Data::StatType::AttackLevel), SaveData::kMaxCount);
    EXPECT_GE(g.FindLine("Save file " + g.SaveFile() + " held values no game writes, repaired: WaveNum was 2147483647, now " +
                         std::to_string(SaveData::kMaxCount)),
              0);
    // The wave that far out still plays (the sanitizer build checks the arithmetic on the way).
    for (int i = 0; i < 120; ++i) g.Scene().Step(1.f / 60.f);
    // Checked after 120 steps of a sixtieth of a second, about two seconds of play at the repaired
    // wave.
    EXPECT_TRUE(std::isfinite(g.Vars().Coin));
}

TEST_F(SaveFiles, DeepWavesSaturateCoinsInsteadOfTurningThemIntoNaN) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        int wave;
        DateTime::Ticks away;
    } cases[] = {
        {"wave 1300, no time away", 1300, 0s},
        {"wave 1300, 90 minutes away", 1300, 90min},
        {"wave 100000, 8 hours away", 100000, 8h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(kPlayed, data, fs::copy_options::recursive);
        std::string text = ReadText(kPlayed + "/saves/saveData.json");
        // Both waves are moved: the cleared one sets the offline rate, and the current one is what
        // the game plays and pays kills for.
        text = Patched(Patched(text, "WaveNum", c.wave), "ClearedWave", c.wave);
        WriteText(data + "/saves/saveData.json", text);
        WriteText(data + "/saves/saveTime.json", TimeText(TestNow().Plus(-c.away)));

        SaveGame g(data, clock_);
        g.Start();
        const double perMinute = GetReference::DataManager()->GetWaveCoin(c.wave);
        // The rate has to be finite by itself. An infinite rate times 0 minutes would be NaN and
        // would spoil the coins even for a player who was not away.
        EXPECT_TRUE(std::isfinite(perMinute));
        EXPECT_TRUE(std::isfinite(GetReference::DataManager()->GetCurrentGoldMulti(c.wave)));
        const double coins = g.Vars().Coin;
        ASSERT_TRUE(std::isfinite(coins)) << coins;
        EXPECT_GE(coins, 2500.5);
        if (c.away == 0s) {
            // Zero minutes at a huge rate still add exactly nothing.
            EXPECT_EQ(coins, 2500.5);
        }
        // A kill that far out pays the largest amount there is, not infinity.
        Game::Util::Coin::AddCoinEnemyDead(10);
        EXPECT_TRUE(std::isfinite(g.Vars().Coin));
        // No Save() is called here, so the file matches only if paying the coins asks for a save
        // by itself.
        EXPECT_EQ(Json(g.SaveFile())["Coin"].get<double>(), g.Vars().Coin) << "the save holds the amount itself";
    }
}

TEST_F(SaveFiles, ACoinAmountThatIsNotANumberIsNeverSavedAsZero) {
    PutPlayedSave();
    WriteText(Data() + "/saves/saveTime.json", TimeText(TestNow()));
    SaveGame& g = Launch();
    // Puts 2500.5 on disk as the last good amount, which the save after the NaN has to repeat.
    g.Saves().Save();
    g.Vars().Coin = std::numeric_limits<double>::quiet_NaN();
    g.Saves().Save();
    // The record alone promises no more than some finite number for NaN. In a running game the
    // player's earlier amount must be kept.
    EXPECT_EQ(Json(g.SaveFile())["Coin"].get<double>(), 2500.5);
    EXPECT_GE(g.FindLine("Coin amount nan cannot be saved; the save keeps the last good amount"), 0);
}

TEST_F(SaveFiles, ValuesOutOfRangeAreRepairedKeepingTheRestAndTheOriginal) {
    PutPlayedSave();
    nlohmann::json j = Json(kPlayed + "/saves/saveData.json");
    j["Coin"] = -50;
    j["Gem"] = -2;
    j["Stat"]["AttackLevel"] = 0;
    // Levels[0] pairs with the first entry of Types, which is MutipleBullet in the fixture, so its
    // level is the one that falls to 0 below.
    j["Levels"][0] = -1;
    const std::string text = j.dump();
    WriteText(Data() + "/saves/saveData.json", text);
    WriteText(Data() + "/saves/saveTime.json", TimeText(TestNow()));

    SaveGame& g = Launch();
    auto& v = g.Vars();
    EXPECT_EQ(v.Coin, 0.0);
    EXPECT_EQ(v.Gem, 0);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::AttackLevel), 1);
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::MutipleBullet), 0);
    EXPECT_EQ(v.WaveNum, 5) << "the fields in range are kept";
    EXPECT_EQ(v.FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_EQ(v.Stat.Level(Game::Data::StatType::CriticalDamageLevel), 5);
    EXPECT_LT(g.FindLine("Made New Save"), 0);
    EXPECT_GE(g.FindLine("Save file " + g.SaveFile() + " held values no game writes, repaired: Coin was"), 0);
    // A repaired save is set aside as well, although the game carries on from it, so the values
    // before the repair can still be looked up.
    EXPECT_EQ(ReadText(g.SaveFolder() + "saveData.json.broken-20240305T120000Z"), text);
}

// A perk listed twice: the later level wins, as it always has, but the file
// as it was is kept and the log says what gave way.
TEST_F(SaveFiles, APerkListedTwiceTakesTheLaterLevelAndKeepsTheOriginal) {
    PutPlayedSave();
    nlohmann::json j = Json(kPlayed + "/saves/saveData.json");
    // Perk 101 stands at index 1 with level 2 and again at index 3 with level 0. The later entry
    // wins even though it is lower, and the log names index 1 as the one that gave way.
    j["Types"] = {0, 101, 103, 101};
    j["Levels"] = {0, 2, 1, 0};
    const std::string text = j.dump();
    WriteText(Data() + "/saves/saveData.json", text);
    WriteText(Data() + "/saves/saveTime.json", TimeText(TestNow()));

    SaveGame& g = Launch();
    EXPECT_EQ(g.Vars().FindLevelOfPerk(PerkType::MutipleBullet), 0);
    EXPECT_EQ(g.Vars().FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_GE(g.FindLine("Save file " + g.SaveFile() +
                         " held values no game writes, repaired: Types listed perk MutipleBullet more than once; its "
                         "level 2 at Types[1] gave way to the later 0"),
              0);
    EXPECT_EQ(ReadText(g.SaveFolder() + "saveData.json.broken-20240305T120000Z"), text);
    g.Saves().Save();
    const nlohmann::json saved = Json(g.SaveFile());
    // The next save is written from the state in memory, which has one level per perk, so the
    // repeat is gone from the file.
    EXPECT_EQ(std::count(saved["Types"].begin(), saved["Types"].end(), 101), 1);
}

TEST_F(SaveFiles, AMissingOrBrokenSaveTimeOnlyCostsTheReward) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        bool keptAside;
    } cases[] = {
        {"missing", nullptr, false},
        {"empty", "", true},
        {"not JSON", "yesterday", true},
        {"value as text", R"({"value":"133541082000000000"})", true},
        {"value beyond 64 bits", R"({"value":99999999999999999999})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(kPlayed, data, fs::copy_options::recursive);
        fs::remove(data + "/saves/saveTime.json");
        // An empty text is not null, so the "empty" case does write a file, one of zero bytes. A
        // null text leaves the file missing.
        if (c.text) WriteText(data + "/saves/saveTime.json", c.text);

        SaveGame g(data, clock_);
        g.Start();
        EXPECT_EQ(g.Vars().Coin, 2500.5);
        EXPECT_EQ(g.Vars().WaveNum, 5);
        EXPECT_EQ(g.Vars().FindLevelOfPerk(PerkType::MutipleBullet), 2);
        EXPECT_EQ(g.Saves().OfflineMinutes(), 0);
        // The missing and the unreadable file are both logged with this opening, so the player's
        // lost reward is explained in either case.
        EXPECT_GE(g.FindLine("Save time file " + g.TimeFile()), 0);
        const std::vector<std::string> aside = Others(g.SaveFolder());
        if (c.keptAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadText(g.SaveFolder() + aside[0]), c.text);
        } else {
            EXPECT_TRUE(aside.empty());
        }
    }
}

TEST_F(SaveFiles, SavesReplaceBothFilesWholeAndLeaveNothingElse) {
    using namespace std::chrono_literals;
    SaveGame& g = Launch();
    // The time stamped by the new save, taken as the base for the difference checked at the end.
    const int64_t first = Json(g.TimeFile())["value"].get<int64_t>();
    for (int i = 0; i < 5; ++i) {
        // Moves the clock by a second per save; with a still clock the two times compared below
        // would be equal.
        clock_->Advance(1s);
        g.Vars().Coin += 1;
        g.Saves().Save();
        g.Saves().Flush();  // one at a time, so each save replaces the one before it on disk
    }
    // The exact listing also proves that no temporary file is left over after five replacements.
    EXPECT_EQ(Listing(g.SaveFolder()), (std::set<std::string>{"saveData.json", "saveData.json.bak", "saveTime.json",
                                                              "stats.json", "stats.json.bak"}));
    EXPECT_EQ(Json(g.SaveFile())["Coin"].get<double>(), 1005.0);
    // The coins start at 1000 and are saved as 1001 up to 1005, so the last replacement moves 1004
    // into the backup.
    EXPECT_EQ(Json(g.BackupFile())["Coin"].get<double>(), 1004.0) << "the backup is the save before the newest";
    // A file time counts steps of 100 nanoseconds, 10,000,000 to the second, so five seconds make
    // 50,000,000.
    EXPECT_EQ(Json(g.TimeFile())["value"].get<int64_t>() - first, 5 * 10'000'000);
}

TEST_F(SaveFiles, ASaveFolderRemovedWhileRunningIsMadeAgain) {
    SaveGame& g = Launch();
    // SaveFolder() waits for the writer first, so no earlier save is still being written while the
    // folder is deleted.
    fs::remove_all(g.SaveFolder());
    g.Vars().Gem = 40;
    g.Saves().Save();
    EXPECT_EQ(Json(g.SaveFile())["Gem"].get<int>(), 40);
}

TEST_F(SaveFiles, NothingIsWrittenBeforeTheSaveHasBeenLoaded) {
    PutPlayedSave();
    const std::string before = ReadText(Data() + "/saves/saveData.json");
    // Built directly, since Launch() would run the first frame and load the save.
    SaveGame g(Data(), clock_);
    // Quitting before the first frame: the state in memory is still empty.
    g.Root().OnApplicationQuit();
    EXPECT_EQ(ReadText(Data() + "/saves/saveData.json"), before);
    EXPECT_GE(g.FindLine("Save skipped"), 0);
    // The skipped save must not be logged as done either.
    EXPECT_LT(g.FindLine("Save Success"), 0);
}

TEST_F(SaveFiles, AnUnusableDataFolderTurnsSavingOffAndTheGameStillRuns) {
    // A file where the data folder should be: nothing can be made under it.
    WriteText(Data(), "in the way");
    SaveGame& g = Launch();
    EXPECT_GE(g.FindLine("Saving is off for this run: "), 0);
    // With no folder to load from or write to, the game still gets the starting values in memory.
    EXPECT_EQ(g.Vars().Coin, 1000.0);
    EXPECT_EQ(g.Vars().CurrentPerks.size(), 9u);
    EXPECT_FALSE(g.Saves().SavingEnabled());
    // With saving off this call must do nothing: no success is logged, and the file in the way
    // keeps its text.
    g.Saves().Save();
    EXPECT_LT(g.FindLine("Save Success"), 0);
    EXPECT_EQ(ReadText(Data()), "in the way");
}

}  // namespace
