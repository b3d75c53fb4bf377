// Export and import of the whole progress: a round trip to a new data folder
// gives the same game, a file that is broken or foreign changes nothing, and
// the settings panel's operations keep what they replace.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/common/ProgressCommand.h"
#include "app/common/RunnerOptions.h"
#include "app/common/StateReport.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ProgressActions.h"
#include "game/OutGame/Save/ProgressTransfer.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/system/FileFolderLock.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Game::OutGame::GameStatistics;
using Game::OutGame::ProgressActions;
using Game::OutGame::Save::ProgressBundle;
using Game::OutGame::Save::ProgressTransfer;
using Game::Util::GetReference;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;
using outgame_test::WriteText;

// Every file under `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // Paths are stored relative to the folder, so two snapshots are equal when the same files hold
    // the same bytes. Folders without files leave no trace in the map.
    std::map<std::string, std::string> files;
    // With an error code, a folder that cannot be opened gives an empty map instead of an
    // exception, so a caller that relies on the content has to check that there is some.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadText(e.path().string());
    return files;
}

class Progress : public ::testing::Test {
protected:
    // A game on `folder`, started, that has played a little and bought a little.
    void PlayIn(const std::string& folder, Game::Data::StatType buy = Game::Data::StatType::RangeLevel) {
        SaveGame g(folder, clock_);
        g.Start();
        std::string error;
        ASSERT_TRUE(GetReference::Settings()->Set("Notation", "engineering", error)) << error;
        ASSERT_TRUE(GetReference::Settings()->Set("MusicVolume", "30", error)) << error;
        ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(buy, nullptr),
                  Game::OutGame::PurchaseResult::Bought);
        for (int i = 0; i < 40 * 60; ++i) {
            clock_->Advance(std::chrono::microseconds(16667));
            g.Scene().Step(1.f / 60.f);
        }
        g.Root().OnApplicationQuit();
    }
    // What --state would say of the game on `folder`, started at the clock's time.
    std::string StateOf(const std::string& folder) {
        SaveGame g(folder, clock_);
        g.Start();
        return app::StateReportJson();
    }
    int Command(const std::string& folder, const std::string& exportFile, const std::string& importFile) {
        app::RunnerOptions o;
        o.dataDir = folder;
        // As the game is run: with the content it plays (a build under node
        // has no program folder to find it from).
        o.contentDir = IDLE_TEST_CONTENT;
        o.exportFile = exportFile;
        o.importFile = importFile;
        o.now = clock_->Now();
        std::ostringstream out, err;
        const int code = app::RunProgressCommand(o, out, err);
        said_ = out.str() + err.str();
        return code;
    }

    ScratchDir scratch_;
    std::shared_ptr<host::FixedClock> clock_ = std::make_shared<host::FixedClock>(outgame_test::TestNow());
    std::string said_;
};

TEST_F(Progress, ExportThenImportOnANewFolderGivesTheSameGame) {
    const std::string a = scratch_ / "a", b = scratch_ / "b", file = scratch_ / "moved.json";
    PlayIn(a);
    ASSERT_EQ(Command(a, file, ""), 0) << said_;
    const nlohmann::json j = nlohmann::json::parse(ReadText(file));
    EXPECT_EQ(j["Format"], "idle-defence-progress");
    EXPECT_EQ(j["Version"], 1);
    ASSERT_EQ(Command(b, "", file), 0) << said_;
    EXPECT_NE(said_.find("it held no progress before"), std::string::npos) << said_;

    clock_->Advance(95min);  // both come back after the same absence
    const std::string there = StateOf(a), here = StateOf(b);
    // The reports are compared as whole text, so any reported value that did not survive the
    // transfer shows up here, even if no check below names it.
    EXPECT_EQ(here, there);
    const nlohmann::json state = nlohmann::json::parse(here);
    // Two games that had both lost their progress would also be equal. These values prove that
    // what PlayIn did is really there: the settings it chose, the range level raised from 1 to 2,
    // and kills from the 40 seconds of play.
    EXPECT_EQ(state["Settings"]["Notation"], "engineering");
    EXPECT_EQ(state["StatLevels"]["RangeLevel"], 2);
    EXPECT_GT(state["Statistics"]["Kills"]["Enemy1"].get<int>(), 0);
    EXPECT_EQ(state["Statistics"]["TimesOffline"], 1);
}

// An export made after a kill between the statistics and the save data
// holds the statistics of the save that landed, as the game would load them.
TEST_F(Progress, AnExportAfterACutShortSaveTakesTheStatisticsOfTheSave) {
    const std::string a = scratch_ / "a";
    PlayIn(a);
    const std::string saves = a + "/saves/";
    const std::string landedData = ReadText(saves + "saveData.json");
    GameStatistics landed;
    std::string error;
    ASSERT_TRUE(GameStatistics::FromJson(ReadText(saves + "stats.json"), landed, error)) << error;
    {
        SaveGame g(a, clock_);
        g.Start();
        ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(Game::Data::StatType::AttackLevel, nullptr),
                  Game::OutGame::PurchaseResult::Bought);
        g.Saves().Flush();
    }
    WriteText(saves + "saveData.json", landedData);  // the purchase's save data never landed
    ProgressBundle bundle;
    std::vector<std::string> notes;
    ASSERT_TRUE(ProgressTransfer::ReadDataFolder(a, clock_->Now(), bundle, notes, error)) << error;
    EXPECT_EQ(bundle.statistics.coinsSpent, landed.coinsSpent);
    EXPECT_EQ(bundle.statistics.statLevelsBought, landed.statLevelsBought);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.back().find("stats.json is of a save that never landed"), std::string::npos) << notes.back();
}

TEST_F(Progress, ABrokenOrForeignImportChangesNothing) {
    const std::string folder = scratch_ / "data", good = scratch_ / "good.json";
    PlayIn(folder);
    ASSERT_EQ(Command(folder, good, ""), 0) << said_;
    const std::string text = ReadText(good);
    auto patched = [&](const std::string& pointer, const nlohmann::json& value) {
        nlohmann::json j = nlohmann::json::parse(text);
        j[nlohmann::json::json_pointer(pointer)] = value;
        return j.dump();
    };
    auto without = [&](const std::string& key) {
        nlohmann::json j = nlohmann::json::parse(text);
        j.erase(key);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", text.substr(0, text.size() / 2), "not a JSON object"},
        {"a save file, not an export", ReadText(folder + "/saves/saveData.json"), "not a progress export"},
        {"a foreign format", patched("/Format", "another-game"), "not a progress export"},
        {"a newer version", patched("/Version", 2), "newer game"},
        {"no statistics", without("Statistics"), "\"Statistics\" is missing"},
        {"coins as text", patched("/SaveData/Coin", "lots"), "\"SaveData\""},
        {"negative gems", patched("/SaveData/Gem", -5), "values no game writes"},
        {"a save time of text", patched("/SaveTime/value", "noon"), "\"SaveTime\""},
        {"kills of an unknown enemy", patched("/Statistics/Kills/Dragon", 3), "Dragon"},
        {"a volume out of range", patched("/Settings/MusicVolume", 250), "MusicVolume"},
        // Checked against the shipped content: Penetrate has 5 levels, the
        // range table ends at level 31.
        {"a perk beyond its table", patched("/SaveData/Levels/2", 6), "perk Penetrate is at level 6"},
        {"a stat beyond a table that ends", patched("/SaveData/Stat/RangeLevel", 32), "ends at level 31"},
    };
    const auto before = Snapshot(folder);
    ASSERT_FALSE(before.empty());
    const std::string lock = host::FileFolderLock::PathIn(folder);
    ASSERT_TRUE(fs::exists(lock)) << "the export took the folder's lock";
    const auto lockWritten = fs::last_write_time(lock);
    const std::string absent = scratch_ / "absent";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = scratch_ / "bad.json";
        WriteText(bad, c.text);
        EXPECT_EQ(Command(folder, "", bad), 2);
        EXPECT_NE(said_.find(c.says), std::string::npos) << said_;
        EXPECT_NE(said_.find("nothing was changed"), std::string::npos) << said_;
        EXPECT_EQ(Snapshot(folder), before);
        EXPECT_EQ(fs::last_write_time(lock), lockWritten) << "the lock file was written again";
        EXPECT_EQ(Command(absent, "", bad), 2);
        EXPECT_FALSE(fs::exists(absent)) << "a refused import made its folder";
    }
    // The last level a table lists, and any level of a table without an end, fit.
    const std::string fits = scratch_ / "fits.json";
    nlohmann::json top = nlohmann::json::parse(text);
    top["SaveData"]["Levels"][2] = 5;
    top["SaveData"]["Stat"]["RangeLevel"] = 31;
    top["SaveData"]["Stat"]["AttackLevel"] = 500;
    WriteText(fits, top.dump());
    EXPECT_EQ(Command(scratch_ / "top", "", fits), 0) << said_;
    // Not a file at all: a folder, and a device that never ends.
    EXPECT_EQ(Command(folder, "", scratch_.Path().string()), 2);
    EXPECT_EQ(Command(folder, "", "/dev/zero"), 2);
    EXPECT_NE(said_.find("not a regular file"), std::string::npos) << said_;
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(Progress, AnImportKeepsTheProgressItReplaces) {
    const std::string a = scratch_ / "a", b = scratch_ / "b", file = scratch_ / "a.json";
    PlayIn(a);
    // A different purchase from the one in a, so the two saves cannot be mistaken for each other
    // in the checks below.
    PlayIn(b, Game::Data::StatType::AttackLevel);
    ASSERT_EQ(Command(a, file, ""), 0) << said_;
    const std::string bSave = ReadText(b + "/saves/saveData.json");
    ASSERT_EQ(Command(b, "", file), 0) << said_;
    const size_t at = said_.find("kept in ");
    ASSERT_NE(at, std::string::npos) << said_;
    // Cuts the path out of the message. The words searched for are 8 characters long, so the path
    // starts at at + 8 and runs to the end of the line. With at = 20 and the line break at 50, it
    // has 50 - 20 - 8 = 22 characters.
    const std::string backup = said_.substr(at + 8, said_.find('\n', at) - at - 8);
    // The backup belongs in the folder whose progress was replaced, not beside the imported file.
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(b) / "backups");
    ProgressBundle kept;
    std::string error;
    ASSERT_TRUE(ProgressTransfer::ReadExport(backup, kept, error)) << error;
    EXPECT_EQ(kept.save.ToJson(), bSave) << "the backup is an export of what was there";
    // The backup alone does not prove an import; the save in b must have changed too.
    EXPECT_NE(ReadText(b + "/saves/saveData.json"), bSave);
}

TEST_F(Progress, ThePanelsOperationsExportImportAndResetKeepingABackup) {
    const std::string folder = scratch_ / "data";
    PlayIn(folder);
    auto game = std::make_unique<SaveGame>(folder, clock_);
    game->Start();
    const double coins = game->Vars().Coin;
    const ProgressActions::Outcome exported = ProgressActions::Export();
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_NE(exported.message.find(folder + "/exports/progress-"), std::string::npos) << exported.message;

    game->Vars().Coin = 1e9;  // spent or won since; the import brings the export's coins back
    clock_->Advance(2s);
    const ProgressActions::Outcome imported = ProgressActions::ImportNewest();
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_TRUE(game->Scene().RestartRequested());
    EXPECT_FALSE(game->Saves().SavingEnabled()) << "the running game must not write over what was imported";
    game->Root().OnApplicationQuit();
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(ReadText(folder + "/saves/saveData.json"))["Coin"].get<double>(), coins);

    game.reset();  // one game at a time: its roots are single instances
    game = std::make_unique<SaveGame>(folder, clock_);
    game->Start();
    EXPECT_DOUBLE_EQ(game->Vars().Coin, coins);
    const ProgressActions::Outcome reset = ProgressActions::ResetAll();
    ASSERT_TRUE(reset.ok) << reset.message;
    game.reset();  // one game at a time: its roots are single instances
    game = std::make_unique<SaveGame>(folder, clock_);
    game->Start();
    EXPECT_EQ(game->Vars().Coin, 1000.0);
    EXPECT_EQ(game->Vars().WaveNum, 0);
    EXPECT_EQ(GetReference::Statistics()->Current().TotalKills(), 0);
    EXPECT_EQ(GetReference::Settings()->Current().musicVolume, 30) << "a reset keeps the settings";
    // Both replaced progresses are kept, each an export that reads back.
    int backups = 0;
    for (const auto& e : fs::directory_iterator(folder + "/backups")) {
        ProgressBundle b;
        std::string error;
        EXPECT_TRUE(ProgressTransfer::ReadExport(e.path().string(), b, error)) << error;
        ++backups;
    }
    EXPECT_EQ(backups, 2);

    // A broken newest export is refused and the game goes on saving.
    WriteText(folder + "/exports/zzz-newest.json", "{}");
    fs::last_write_time(folder + "/exports/zzz-newest.json", fs::file_time_type::clock::now() + 1h);
    const ProgressActions::Outcome refused = ProgressActions::ImportNewest();
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("zzz-newest.json"), std::string::npos) << refused.message;
    EXPECT_TRUE(game->Saves().SavingEnabled());
    EXPECT_FALSE(game->Scene().RestartRequested());

    // So is one whose perk goes beyond what this game's table offers.
    nlohmann::json beyond = nlohmann::json::parse(ReadText(exported.message.substr(exported.message.find(folder))));
    beyond["SaveData"]["Levels"][2] = 6;
    WriteText(folder + "/exports/zzz-newest.json", beyond.dump());
    fs::last_write_time(folder + "/exports/zzz-newest.json", fs::file_time_type::clock::now() + 1h);
    const ProgressActions::Outcome tooHigh = ProgressActions::ImportNewest();
    EXPECT_FALSE(tooHigh.ok);
    EXPECT_NE(tooHigh.message.find("perk Penetrate is at level 6"), std::string::npos) << tooHigh.message;
    EXPECT_FALSE(game->Scene().RestartRequested());
}

}  // namespace
