// The out-game root and the progression state in a running game: start-up,
// loading perks, level purchases, the sound switch and the click sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Core/DataManager.h"
#include "game/Core/SoundManager.h"
#include "game/Data/Enums.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSource.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using Game::Data::PerkType;
using Game::Data::StatType;
using Game::Util::GetReference;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;

// Gives each test its own running game on a scratch data folder, under a clock that stands still
// at TestNow. Tests act on the state through Vars() and then compare three places: the state
// itself, the managers reached through GetReference, and the save file on disk.
class OutGameState : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    // Starts over with a new game, on an emptied folder or on a copy of the played fixture. The
    // old game must go first: make_unique builds the new one before the assignment would release
    // the old, so without the reset two games would exist at once, and the old one would outlive
    // its data folder. The copy has to be in place before Start(), which is when the save is
    // loaded.
    void Launch(bool played = false) {
        game_.reset();
        fs::remove_all(scratch_ / "data");
        if (played)
            fs::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/played", scratch_ / "data",
                     fs::copy_options::recursive);
        game_ = std::make_unique<SaveGame>(scratch_ / "data",
                                           std::make_shared<host::FixedClock>(outgame_test::TestNow()));
        game_->Start();
    }
    Game::OutGame::OutGameVariables& Vars() { return game_->Vars(); }
    Game::Ingame::Perk::PerkManager& Perks() { return *GetReference::PerkManager(); }
    // Reads and parses the file anew on each call, so a test sees what is on disk at that moment.
    // Text that is not JSON makes parse throw, which fails the test.
    nlohmann::json OnDisk() { return nlohmann::json::parse(ReadText(game_->SaveFile())); }

    ScratchDir scratch_;
    // Declared after scratch_ so that it is destroyed first, while its folder object still exists.
    std::unique_ptr<SaveGame> game_;
};

TEST_F(OutGameState, StartUpCreatesAtCreationAndLoadsAtTheFirstFrame) {
    // SetUp has already started a game; it is dropped so that the one built here is alone.
    game_.reset();
    SaveGame g(scratch_ / "fresh", std::make_shared<host::FixedClock>(outgame_test::TestNow()));
    EXPECT_GE(g.FindLine("Init SaveManager"), 0);
    EXPECT_FALSE(g.Saves().IsLoaded());
    EXPECT_FALSE(fs::exists(g.SaveFile())) << "nothing is read or written before the first start";
    g.Start();
    EXPECT_TRUE(g.Saves().IsLoaded());
    EXPECT_TRUE(fs::exists(g.SaveFile()));
}

TEST_F(OutGameState, TheSavedWaveIsStartedOnceLoaded) {
    Launch(/*played=*/true);
    auto* waves = GetReference::EnemyManager();
    const auto& table = GetReference::DataManager()->GetWaveTable();
    ASSERT_GT(table.size(), 5u);
    EXPECT_TRUE(waves->WaveStarted());
    // Compares addresses: the current wave has to be the table's own row, not an equal copy. Saved
    // wave 5 is index 5, the sixth row, hence the size check above.
    EXPECT_EQ(waves->CurrWave(), &table[5]);
    EXPECT_EQ(Vars().WaveNum, 5);
}

TEST_F(OutGameState, EmptyPerkListsLoadAllNinePerksAtZeroAndApplyNone) {
    Vars().Load(true, 10, 0, {}, {}, {}, 0, 0);
    ASSERT_EQ(Vars().CurrentPerks.size(), 9u);
    size_t i = 0;
    for (const auto& entry : Game::Data::EnumEntries(PerkType{})) {
        EXPECT_EQ(Vars().CurrentPerks[i].first, entry.value);
        EXPECT_EQ(Vars().CurrentPerks[i].second, 0);
        EXPECT_EQ(Perks().AppliedLevelOf(entry.value), 0);
        ++i;
    }
}

TEST_F(OutGameState, APerkListedTwiceTakesTheLaterLevel) {
    // The two lists run in parallel: Electric 1, Stun 2, then Electric 3. The second Electric
    // overwrites the first instead of adding an entry, so the count stays at nine.
    Vars().Load(true, 10, 0, {}, {PerkType::Electric, PerkType::Stun, PerkType::Electric}, {1, 2, 3}, 0, 0);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Electric), 3);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Stun), 2);
    EXPECT_EQ(Vars().CurrentPerks.size(), 9u);
    EXPECT_EQ(Perks().AppliedLevelOf(PerkType::Electric), 3);
}

TEST_F(OutGameState, ABoughtPerkLevelIsPassedOnAndSavedAtOnce) {
    // Sets the level outright, and ApplyPerk then raises it by one: 2 becomes 3.
    Vars().SetPerkLevel(PerkType::Stun, 2);
    Vars().ApplyPerk(PerkType::Stun);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Stun), 3);
    EXPECT_EQ(Perks().AppliedLevelOf(PerkType::Stun), 3);
    // The gems it cost were saved before the level rose; the level must not wait for the next change.
    nlohmann::json file = OnDisk();
    // Types and Levels are parallel arrays, so index 6 must name Stun before the level at 6 means
    // anything.
    EXPECT_EQ(file["Types"][6].get<int>(), static_cast<int>(PerkType::Stun));
    EXPECT_EQ(file["Levels"][6].get<int>(), 3);

    // A type the state does not hold yet is added at level 1.
    const auto stray = static_cast<PerkType>(300);
    Vars().ApplyPerk(stray);
    EXPECT_EQ(Vars().FindLevelOfPerk(stray), 1);
    EXPECT_EQ(Vars().CurrentPerks.back(), std::make_pair(stray, 1));
}

TEST_F(OutGameState, ABoughtStatLevelIsAppliedToThePlayerAndSavedAtOnce) {
    auto* data = GetReference::DataManager();
    auto& stat = GetReference::PlayerManager()->Stat;
    const int attack = Vars().Stat.Level(Game::Data::StatType::AttackLevel);
    Vars().StatLevelUp(StatType::AttackLevel);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), attack + 1);
    EXPECT_EQ(stat.AttackDamage, data->GetStatOf(StatType::AttackLevel, attack + 1));
    EXPECT_EQ(OnDisk()["Stat"]["AttackLevel"].get<int>(), attack + 1);

    // With a second argument the call goes to that level instead of one up.
    Vars().StatLevelUp(StatType::CriticalChanceLevel, 6);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::CriticalChanceLevel), 6);
    EXPECT_EQ(stat.CriticalChance, data->GetStatOf(StatType::CriticalChanceLevel, 6));
    EXPECT_EQ(OnDisk()["Stat"]["CriticalChanceLevel"].get<int>(), 6);

    // 4 names no stat: no level moves, MaxHealthLevel included.
    const auto before = Vars().Stat;
    // Level 9 is passed so that a write to the wrong stat would show against the copy taken
    // before.
    Vars().StatLevelUp(static_cast<StatType>(4), 9);
    EXPECT_EQ(Vars().Stat.MaxHealthLevel, before.MaxHealthLevel);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), before.Level(Game::Data::StatType::AttackLevel));
}

TEST_F(OutGameState, TheSoundSwitchReachesTheSoundManagerAndTheSave) {
    Vars().ChangeSound(false);
    EXPECT_FALSE(Vars().SoundOn);
    EXPECT_FALSE(GetReference::SoundManager()->CheckSoundOnOff());
    EXPECT_FALSE(OnDisk()["SoundOn"].get<bool>());
    Vars().ChangeSound(true);
    EXPECT_TRUE(GetReference::SoundManager()->CheckSoundOnOff());
    EXPECT_TRUE(OnDisk()["SoundOn"].get<bool>());
}

TEST_F(OutGameState, EveryPanelToggleClicksOnTheRootsOwnSource) {
    host::AudioSource* source = game_->Root().OGMAudioSource();
    ASSERT_NE(source, nullptr);
    const int before = source->PlayCount();
    auto& events = *GetReference::OutGameEvents();
    // Opening a shop panel raises both shop toggles: two clicks in a row.
    events.ToggleStat.Invoke(true);
    events.TogglePerk.Invoke(false);
    EXPECT_EQ(source->PlayCount(), before + 2);
    events.ToggleSetting.Invoke(false);  // closing clicks too
    EXPECT_EQ(source->PlayCount(), before + 3);
    EXPECT_FALSE(source->Loop());
    // Two clicks from the shop toggles and one from the settings. Unlike the play counts above,
    // this total is not relative, so it also shows that start-up logged no click.
    EXPECT_EQ(game_->CountLinesStartingWith("Play ButtonClick"), 3);
}

}  // namespace
