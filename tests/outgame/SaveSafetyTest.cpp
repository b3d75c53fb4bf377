// What keeps progress whole whatever the machine does: purchases saved in
// one piece, a clock set back that pays nothing, saves that fail said at
// once, and the save folder's links, pipes and devices never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Data/Enums.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/SaveNotice.h"
#include "game/Util/GetReference.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UILabel.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;
using host::DateTime;
using host::FixedClock;
using outgame_test::Listing;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;
using outgame_test::TestNow;
using outgame_test::WriteText;

// The played save is copied out of the fixtures by PutPlayedSave, and the tests change that copy,
// so the source folder stays the same from run to run.
const std::string kPlayed = std::string(IDLE_TEST_FIXTURES) + "/saves/played";

// A file that is not there reads as empty text, which the parser refuses by throwing, so a test
// that expects a save and finds none ends here instead of comparing against nothing.
nlohmann::json Json(const std::string& path) { return nlohmann::json::parse(ReadText(path)); }

// The same shape the game writes to saveTime.json: one whole number of file-time ticks under
// "value", which the clock test reads back as a 64-bit integer.
std::string TimeText(DateTime t) { return "{\"value\":" + std::to_string(t.ToFileTime()) + "}"; }

// One scratch folder and one clock serve a whole test, while games come and go over them. Launch
// starts a game on whatever the folder holds, so a test prepares its files first; Quit ends the
// game the way a player would. game_ is declared last and is therefore destroyed first, while the
// clock and the folder it was given still exist.
class SaveSafety : public ::testing::Test {
protected:
    std::string Data() const { return scratch_ / "data"; }
    std::string Saves() const { return Data() + "/saves/"; }
    // The fixture's save, stamped now: no time away, no offline reward.
    void PutPlayedSave() {
        // The copy throws if a file is already there, so the data folder has to be empty or
        // missing. The pipes and devices test removes it before calling this again.
        fs::copy(kPlayed, Data(), fs::copy_options::recursive);
        // The stamp equals the time the fixed clock starts at. Tests that compare coins exactly,
        // such as 2500.5 after a launch, depend on it.
        WriteText(Saves() + "saveTime.json", TimeText(TestNow()));
    }
    SaveGame& Launch() {
        // The old game has to be gone before the new one is built. The assignment below would
        // build the new one first, leaving two games on one folder for a moment.
        game_.reset();
        game_ = std::make_unique<SaveGame>(Data(), clock_);
        game_->Start();
        return *game_;
    }
    void Quit() {
        // The quit message comes before the destruction because it is part of what is tested: the
        // clock test's second launch of a cycle calls no Save and still expects its time on disk
        // afterwards.
        game_->Root().OnApplicationQuit();
        game_.reset();
    }
    int LinesStartingWith(const std::string& prefix) { return game_->CountLinesStartingWith(prefix); }

    ScratchDir scratch_;
    // Shared with the games launched, so a test moves their time with Set. It stands still
    // otherwise, which makes stamps and the names of kept copies predictable.
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(TestNow());
    std::unique_ptr<SaveGame> game_;
};

// --- purchases ---

constexpr StatType kStats[] = {StatType::AttackLevel, StatType::RangeLevel, StatType::FireDelayLevel,
                               StatType::CriticalChanceLevel, StatType::CriticalDamageLevel};
// Runs parallel to kStats: WorthOf pairs the two by index, so a stat added to one needs its key at
// the same place in the other.
const char* const kStatKeys[] = {"AttackLevel", "RangeLevel", "FireDelayLevel", "CriticalChanceLevel",
                                 "CriticalDamageLevel"};

// What a save is worth: the coins held plus what the stat levels held have
// cost, and the gems held plus what the perk levels held have cost. Buying
// keeps both; a price saved without its level lowers one.
std::pair<double, double> WorthOf(const std::string& text) {
    // Call this while a game is launched: the prices come from its data manager, which is used
    // without a check.
    const nlohmann::json j = nlohmann::json::parse(text);
    const auto* data = GetReference::DataManager();
    double coins = j["Coin"].get<double>();
    // Stats start at level 1, which cost nothing, so a stat at level 4 adds the prices of levels
    // 1, 2 and 3. Each price is cut to a whole number before it is added, since that is what a
    // purchase must take for the totals to match.
    for (size_t s = 0; s < std::size(kStats); ++s)
        for (int l = 1; l < j["Stat"][kStatKeys[s]].get<int>(); ++l)
            coins += std::trunc(data->GetCoinOfStat(kStats[s], l));
    double gems = j["Gem"].get<double>();
    // Types and Levels are parallel lists, one entry a perk. Perks start at level 0, so one at
    // level 3 adds the costs at 0, 1 and 2, a step earlier than the stats do.
    for (size_t i = 0; i < j["Types"].size(); ++i)
        for (int l = 0; l < j["Levels"][i].get<int>(); ++l)
            gems += data->FindPerkCostAtLevel(static_cast<PerkType>(j["Types"][i].get<int>()), l);
    return {coins, gems};
}

TEST_F(SaveSafety, EverySaveTextOfAPurchaseHoldsThePriceAndTheLevelTogether) {
    PutPlayedSave();
    nlohmann::json j = Json(Saves() + "saveData.json");
    // Enough to pay for more than forty purchases, and edited in the file so that the game loads
    // it as its own progress.
    j["Coin"] = 1e7;
    j["Gem"] = 200;
    WriteText(Saves() + "saveData.json", j.dump());
    SaveGame& g = Launch();
    std::vector<std::string> texts;
    // The observer collects the text of each save handed to the writer, including those a later
    // one would replace before they reach the disk. The count is checked with no Flush after Save,
    // so the observer has to have run by the time Save returns.
    g.Saves().Writer().SetObserver([&](const Game::OutGame::Save::SaveTexts& t) { texts.push_back(t.dataText); });
    g.Saves().Save();
    ASSERT_EQ(texts.size(), 1u);
    // The measure is the game's own first save rather than the edited file, so whatever loading
    // changes is already in it.
    const auto worth = WorthOf(texts[0]);

    int bought = 0;
    // Six rounds of five stats and six perks make 66 attempts. Some may be refused, for want of
    // money or at a top level; a refusal adds 0 to the count.
    for (int round = 0; round < 6; ++round) {
        for (StatType t : kStats) bought += ShopPurchase::BuyStat(t, nullptr) == PurchaseResult::Bought;
        for (PerkType t : {PerkType::Penetrate, PerkType::KnockBack, PerkType::Dobitan, PerkType::Stun,
                           PerkType::MutipleBullet, PerkType::DotDamage})
            bought += ShopPurchase::BuyPerk(t, nullptr) == PurchaseResult::Bought;
    }
    // Guards the test itself: with few purchases the loop below would pass having compared next to
    // nothing.
    ASSERT_GT(bought, 40);
    // The 1 is the save made by hand above. A refused purchase that saved, or one that saved its
    // price and its level apart, would make this number too large.
    EXPECT_EQ(texts.size(), 1u + static_cast<size_t>(bought)) << "one save a purchase";
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto w = WorthOf(texts[i]);
        // Exact comparison is fair for coins: the start is 1e7 and the prices are cut to whole
        // numbers, which a double holds exactly at this size.
        EXPECT_EQ(w.first, worth.first) << "save " << i << " holds a stat price without its level: " << texts[i];
        EXPECT_EQ(w.second, worth.second) << "save " << i << " holds a perk price without its level: " << texts[i];
    }
}

// --- the clock ---

TEST_F(SaveSafety, TheClockSetBackAndForthPaysOnlyTheTimeReallyAway) {
    PutPlayedSave();
    const int64_t saved = TestNow().ToFileTime();
    int64_t lastStamp = saved;
    int paidMinutes = 0;
    // Three times: back by eight hours for a start, then the true time two minutes on.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // Counted from the start, not from the cycle before: cycle 2 is four minutes on. With the
        // stamp left at two minutes by cycle 1, two are owed again.
        const DateTime real = TestNow().Plus(DateTime::Ticks(2min) * cycle);
        clock_->Set(real.Plus(-8h));
        SaveGame& back = Launch();
        EXPECT_EQ(back.Saves().OfflineMinutes(), 0);
        // Saving while the clock is behind is the step that matters. If it stored the earlier
        // time, the next launch would see about 480 minutes away instead of 2.
        back.Saves().Save();
        Quit();
        EXPECT_EQ(Json(Saves() + "saveTime.json")["value"].get<int64_t>(), lastStamp)
            << "the saved time never moves back";

        clock_->Set(real);
        SaveGame& forth = Launch();
        paidMinutes += forth.Saves().OfflineMinutes();
        Quit();
        // Once the clock is past the stored time the stamp moves on again, and it becomes the
        // floor for the next cycle.
        lastStamp = Json(Saves() + "saveTime.json")["value"].get<int64_t>();
        EXPECT_EQ(lastStamp, real.ToFileTime());
    }
    EXPECT_EQ(paidMinutes, 6) << "two minutes a cycle, as really spent away";
}

// --- saves that fail ---

TEST_F(SaveSafety, ASaveThatFailsIsSaidOnceShownWhileItLastsAndSaidAgainWhenItWorks) {
    // No save is put in place first, so the game starts on an empty folder.
    SaveGame& g = Launch();
    std::vector<std::pair<bool, std::string>> told;
    g.Saves().SetFailureListener([&](bool failing, const std::string& why) { told.emplace_back(failing, why); });
    auto* notice = Game::OutGame::UI::SaveNotice::Of(g.Scene());
    ASSERT_NE(notice, nullptr) << "the shipped scene has the banner";
    // The banner is brought up to date by a frame, so the scene is stepped before each look at it.
    g.Scene().Step(1.f / 60.f);
    EXPECT_FALSE(notice->Shown());

    // Something no save can replace where the save-data file goes.
    const std::string file = g.SaveFile();
    fs::remove(file);
    fs::create_directory(file);
    // Flush waits for each write to end, so three failures are met one after another. Without it
    // the writer could merge waiting saves into a single write.
    for (int i = 0; i < 3; ++i) {
        g.Saves().Save();
        g.Saves().Flush();
    }
    EXPECT_EQ(LinesStartingWith("Save Failed: cannot write '" + file + "': Is a directory"), 1)
        << "said at once, and once";
    EXPECT_TRUE(g.Saves().SavesFailing());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first);
    // The listener is told the full reason with the path in it, while the banner below shows just
    // the last part, "Is a directory".
    EXPECT_NE(told[0].second.find(file), std::string::npos) << told[0].second;
    g.Scene().Step(1.f / 60.f);
    EXPECT_TRUE(notice->Shown());
    const auto* detail = g.Scene().FindPath("UI/SaveNotice/Banner/Detail")->GetComponent<host::UILabel>();
    EXPECT_EQ(detail->Text(), "Is a directory");

    // Counted beforehand, since saves made earlier in the run may have left such lines already.
    const int before = LinesStartingWith("Save Success: ");
    // This removes a directory only when it is empty, so it also relies on the failed saves having
    // left nothing inside.
    fs::remove(file);
    g.Saves().Save();
    g.Saves().Flush();
    EXPECT_EQ(LinesStartingWith("Save Success: "), before + 1) << "told once the file is on disk";
    EXPECT_GE(g.FindLine("Saving works again after 3 saves that could not be written"), 0);
    EXPECT_FALSE(g.Saves().SavesFailing());
    // Three failures and one success give two calls: one when the trouble starts and one when it
    // ends.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].first);
    g.Scene().Step(1.f / 60.f);
    EXPECT_FALSE(notice->Shown());
}

// A store that keeps the written files in turn (a browser's storage) fails
// after the write itself landed: a good write must not hide that store's
// failure, and only the store's own next success ends it.
TEST_F(SaveSafety, AStoreThatFailsAfterTheWriteIsShownUntilTheStoreTakesASaveAgain) {
    SaveGame& g = Launch();
    std::vector<std::pair<bool, std::string>> told;
    g.Saves().SetFailureListener([&](bool failing, const std::string& why) { told.emplace_back(failing, why); });
    auto* notice = Game::OutGame::UI::SaveNotice::Of(g.Scene());
    ASSERT_NE(notice, nullptr);
    const auto* detail = g.Scene().FindPath("UI/SaveNotice/Banner/Detail")->GetComponent<host::UILabel>();
    const std::string refused = "the browser refused to keep it: QuotaExceededError";

    // A write that fails while the store fails too is told first.
    const std::string file = g.SaveFile();
    // Both troubles are set up together: the directory makes the write fail, and the store reports
    // its own failure besides.
    fs::remove(file);
    fs::create_directory(file);
    // Reported twice with the same words on purpose; the count of log lines further down must
    // still be 1.
    g.Saves().SetStoreFailure(refused);
    g.Saves().SetStoreFailure(refused);
    g.Saves().Save();
    g.Saves().Flush();
    // With both failing, the reason given is the write's, known by the path in it. The store's
    // reason takes over once the write works.
    EXPECT_NE(g.Saves().SaveFailure().find(file), std::string::npos) << g.Saves().SaveFailure();
    EXPECT_EQ(LinesStartingWith("Save Failed: the browser refused"), 1) << "said once";

    // The write lands again; the store has still not kept it.
    fs::remove(file);
    g.Saves().Save();
    g.Saves().Flush();
    g.Scene().Step(1.f / 60.f);
    EXPECT_TRUE(g.Saves().SavesFailing()) << "the file landed, the store did not keep it";
    EXPECT_EQ(g.Saves().SaveFailure(), refused);
    EXPECT_TRUE(notice->Shown());
    EXPECT_EQ(detail->Text(), refused);

    // No save is made here: the store's report alone ends the failure, and the banner goes with
    // the next frame.
    g.Saves().SetStoreFailure("");
    g.Scene().Step(1.f / 60.f);
    EXPECT_FALSE(g.Saves().SavesFailing());
    EXPECT_FALSE(notice->Shown());
    // The reason changed from the write to the store in between, yet the listener heard nothing of
    // it, because saving was failing the whole time.
    ASSERT_EQ(told.size(), 2u) << "one start and one end, whatever happened between";
    EXPECT_TRUE(told[0].first);
    EXPECT_FALSE(told[1].first);
}

// --- what stands at the names of the save folder ---

TEST_F(SaveSafety, ALinkedSaveIsReadThenReplacedAndNothingOutsideIsWritten) {
    PutPlayedSave();
    const std::string outside = scratch_ / "elsewhere.json";
    // The real save moves out of the folder and a link takes its name, so loading must follow the
    // link while saving must not.
    fs::rename(Saves() + "saveData.json", outside);
    const std::string theirs = ReadText(outside);
    fs::create_symlink(outside, Saves() + "saveData.json");
    SaveGame& g = Launch();
    EXPECT_EQ(g.Vars().Coin, 2500.5) << "the progress it led to is loaded";
    // Two saves, so that both the save and its backup are written after the link was met. The
    // coins go from 2500.5 to 2502.5.
    for (int i = 0; i < 2; ++i) {
        g.Vars().Coin += 1;
        g.Saves().Save();
        g.Saves().Flush();
    }
    EXPECT_EQ(ReadText(outside), theirs) << "written through the link";
    // symlink_status looks at the name itself. A plain status would follow a link and call the
    // file outside regular, hiding exactly what is checked.
    for (const char* name : {"saveData.json", "saveData.json.bak", "saveTime.json"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Saves() + name))) << name;
    // The new progress is in the folder's own file, while the one outside still holds the old
    // text.
    EXPECT_EQ(Json(Saves() + "saveData.json")["Coin"].get<double>(), 2502.5);
    // The statistics are written beside the saves, with their own backup.
    EXPECT_EQ(Listing(Saves()), (std::set<std::string>{"saveData.json", "saveData.json.bak", "saveTime.json",
                                                       "stats.json", "stats.json.bak"}));
}

TEST_F(SaveSafety, ADanglingLinkAtTheNameOfAKeptCopyLeadsNowhere) {
    PutPlayedSave();
    nlohmann::json j = Json(Saves() + "saveData.json");
    j["Coin"] = -50;  // repaired at load, the original kept aside
    WriteText(Saves() + "saveData.json", j.dump());
    // The target does not exist. A check that follows links would take the name for free, and
    // creating a file through it would make this one outside the folder.
    const std::string trap = scratch_ / "made-outside.json";
    fs::create_symlink(trap, Saves() + "saveData.json.broken-20240305T120000Z");
    SaveGame& g = Launch();
    // The negative amount is repaired to zero rather than the whole save being turned away.
    EXPECT_EQ(g.Vars().Coin, 0.0);
    EXPECT_FALSE(fs::exists(trap));
    // The name with the time alone is taken by the link, so the copy goes to the next one, ending
    // in -2, with the text exactly as it stood before the repair.
    EXPECT_EQ(ReadText(Saves() + "saveData.json.broken-20240305T120000Z-2"), j.dump());
}

TEST_F(SaveSafety, ASaveThatIsAlreadyItsBackupLeavesNoLinkBehind) {
    PutPlayedSave();
    // A save cut short after keeping its backup: both names are one file.
    fs::create_hard_link(Saves() + "saveData.json", Saves() + "saveData.json.bak");
    SaveGame& g = Launch();
    g.Saves().Save();
    g.Saves().Flush();
    // Renaming one name of a file onto another name of the same file does nothing on POSIX and
    // leaves both. A temporary link used to keep the backup could stay behind that way, so the
    // whole folder is listed.
    EXPECT_EQ(Listing(Saves()),
              (std::set<std::string>{"saveData.json", "saveData.json.bak", "saveTime.json", "stats.json",
                                     "stats.json.bak"}));
    EXPECT_EQ(Json(Saves() + "saveData.json.bak")["Coin"].get<double>(), 2500.5);
}

// Opening a pipe to read waits until someone opens it to write, and reading the zero device does
// not end. A launch that simply opened these names would hang, so finishing at all is part of what
// is tested.
TEST_F(SaveSafety, PipesAndDevicesAsSaveFilesAreKeptAsideWithoutWaiting) {
    struct Case {
        const char* name;
        const char* file;
        bool pipe;  // else a link to /dev/zero
        const char* said;
    };
    for (const Case& c : {Case{"a pipe for the save", "saveData.json", true, "it is a pipe"},
                          Case{"endless zeros for the save", "saveData.json", false, "it is a character device"},
                          Case{"a pipe for the time", "saveTime.json", true, "it is a pipe"},
                          Case{"endless zeros for the time", "saveTime.json", false, "it is a character device"}}) {
        SCOPED_TRACE(c.name);
        // The game goes first, then its folder, so nothing is running on the files as they are
        // removed and the fixture can be copied afresh.
        game_.reset();
        fs::remove_all(Data());
        PutPlayedSave();
        const std::string path = Saves() + c.file;
        fs::remove(path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", path);
        }
        SaveGame& g = Launch();
        // The file is compared as a std::string, by its letters; comparing the two pointers would
        // not be reliable. FindLine gives the index of the line, so 0 or more means it was
        // written.
        EXPECT_GE(g.FindLine(std::string(c.file == std::string("saveData.json") ? "Save file " : "Save time file ") +
                             path + " cannot be used (cannot read '" + path + "': " + c.said),
                  0);
        // Looked at without following, so that the kept name is seen to be the pipe or the link
        // itself and not a copy of what could be read from it.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Saves() + c.file + ".broken-20240305T120000Z")) ||
                    fs::is_fifo(fs::symlink_status(Saves() + c.file + ".broken-20240305T120000Z")))
            << "kept aside as it was";
        g.Saves().Save();
        g.Saves().Flush();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // Saving replaced the link by a regular file and left the device it led to as it was.
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    }
}

}  // namespace
