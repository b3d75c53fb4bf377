// The settings: their text form and checks, the notation of amounts, what
// they change headless (audio levels, particles, the lost-wave flash), and
// their file beside the saves, which never stands in the way of a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Core/SoundManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/draw/EffectLevel.h"
#include "host/draw/ParticleEmitter.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "tests/outgame/SaveGame.h"

namespace {

namespace fs = std::filesystem;
using Game::OutGame::BuyMode;
using Game::OutGame::GameSettings;
using Game::OutGame::Notation;
using Game::Util::Coin;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;
using outgame_test::WriteText;

// Both sides of a limit are tried: 75 and 150 are taken for the scale and 74 is refused. A value
// may be read back in another form than it was given: "true" comes back as "on".
TEST(SettingsText, EachSettingTakesItsValuesAndRefusesOthersSayingWhy) {
    struct Case {
        const char* name;
        const char* value;
        bool ok;
        const char* saysOrReads;  // the message's telling part, or the value read back
    } cases[] = {
        {"BuyMode", "x10", true, "x10"},
        {"BuyMode", "max", true, "max"},
        {"BuyMode", "x100", false, "x1, x10, max"},
        {"MusicVolume", "0", true, "0"},
        {"MusicVolume", "100", true, "100"},
        {"MusicVolume", "101", false, "from 0 to 100"},
        {"EffectsVolume", "-1", false, "from 0 to 100"},
        {"EffectsVolume", "50%", false, "not '50%'"},
        {"Notation", "engineering", true, "engineering"},
        {"Notation", "roman", false, "suffix, scientific, engineering"},
        {"UiScale", "75", true, "75"},
        {"UiScale", "150", true, "150"},
        {"UiScale", "74", false, "from 75 to 150"},
        {"ReducedEffects", "on", true, "on"},
        {"ColourBlindPalette", "true", true, "on"},
        {"ShowFps", "yes", false, "on or off"},
        {"Volume", "50", false, "there is no setting 'Volume'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        // New settings for each case, so that after a refusal they can be compared with the
        // defaults.
        GameSettings s;
        std::string error;
        EXPECT_EQ(s.Set(c.name, c.value, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.Get(c.name), c.saysOrReads);
        } else {
            // Only a telling part of the message is looked for, so the wording around it can
            // change without touching the table.
            EXPECT_NE(error.find(c.saysOrReads), std::string::npos) << error;
            EXPECT_EQ(s, GameSettings{}) << "a refused value changes nothing";
        }
    }
}

TEST(SettingsText, TheFileReadsBackAndABrokenOneIsRefusedWhole) {
    GameSettings s;
    s.buyMode = BuyMode::Max;
    s.musicVolume = 35;
    s.notation = Notation::Scientific;
    s.uiScale = 125;
    s.reducedEffects = true;
    GameSettings back;
    std::string error;
    ASSERT_TRUE(GameSettings::FromJson(s.ToJson(), back, error)) << error;
    // A key lost on the way would come back as its default and break the equality of the two.
    EXPECT_EQ(back, s);
    // Keys left out keep their defaults: an older or hand-written file still counts.
    ASSERT_TRUE(GameSettings::FromJson(R"({"MusicVolume": 20})", back, error)) << error;
    EXPECT_EQ(back.musicVolume, 20);
    // back still held Max from the reading before, yet comes out as X1. Reading starts from the
    // defaults and not from what the target held.
    EXPECT_EQ(back.buyMode, BuyMode::X1);
    // Among them are an empty text, something other than an object, numbers out of range, a
    // fraction, wrong types and a version of 0. FromJson refuses the whole text for any of these,
    // unlike a game's start, which drops the bad setting and keeps the rest.
    for (const char* broken : {"", "[]", "{\"MusicVolume\": 120}", "{\"MusicVolume\": 20.5}", "{\"BuyMode\": 10}",
                               "{\"ShowFps\": \"on\"}", "{\"Version\": 0}", "{\"UiScale\": 60}"}) {
        // Starts from settings other than the defaults, so both a partial reading and a reset to
        // defaults would show.
        GameSettings out = s;
        EXPECT_FALSE(GameSettings::FromJson(broken, out, error)) << broken;
        EXPECT_EQ(out, s) << "nothing is taken from a broken file: " << broken;
    }
}

TEST(CurrencyText, EachNotationWritesLargeAmountsItsWay) {
    struct Case {
        double value;
        // Up to three decimals with the trailing zeros dropped: 12345 gives 12.345k and 1500 gives
        // 1.5k. Rounding does not move on to the next letter, so 999999.9996 stays 1000k. Amounts
        // too large for the letters take an exponent of three digits.
        const char* suffix;
        // From 1000 up, one digit before the point and two after: 12345 gives 1.23e4. When
        // rounding reaches ten the power goes up, so 9995 becomes 1.00e4 and not 10.00e3.
        const char* scientific;
        // The power stays a multiple of three with up to three digits before the point: 4.2e22
        // gives 42.00e21. Rounding can carry it over a step: 999995 is 999.995e3, which rounds to
        // 1000.00e3 and is written 1.00e6.
        const char* engineering;
    } cases[] = {
        {0, "0", "0", "0"},
        {999, "999", "999", "999"},
        {12.5, "12.5", "12.5", "12.5"},
        {1000, "1k", "1.00e3", "1.00e3"},
        {1500, "1.5k", "1.50e3", "1.50e3"},
        {12345, "12.345k", "1.23e4", "12.35e3"},
        {123456789, "123.457M", "1.23e8", "123.46e6"},
        {999999.9996, "1000k", "1.00e6", "1.00e6"},
        {999995, "999.995k", "1.00e6", "1.00e6"},  // 999.995 rounds up past the step of three
        // Rounded once, then the power chosen: the two forms read one amount.
        {9995, "9.995k", "1.00e4", "10.00e3"},
        {99995, "99.995k", "1.00e5", "100.00e3"},
        {1245, "1.245k", "1.25e3", "1.25e3"},  // a half goes up in both
        {1244.999, "1.245k", "1.24e3", "1.24e3"},
        {1.5e21, "1.50e+021", "1.50e21", "1.50e21"},
        {4.2e22, "4.20e+022", "4.20e22", "42.00e21"},
        {-1234567, "-1234567", "-1234567", "-1234567"},  // never abbreviated, in any notation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coin::CurrencyToString(c.value, Notation::Suffix), c.suffix) << c.value;
        EXPECT_EQ(Coin::CurrencyToString(c.value, Notation::Scientific), c.scientific) << c.value;
        EXPECT_EQ(Coin::CurrencyToString(c.value, Notation::Engineering), c.engineering) << c.value;
    }
    // Without a game, and in a game that was never told otherwise, the unit letters.
    EXPECT_EQ(Coin::CurrencyToString(1.5e21), "1.50e+021");
}

// Each Launch of a test uses the same folder and clock, so a second one reads what the first left
// behind. That is how the tests tell a setting that was kept from one that was merely applied.
class SettingsFile : public ::testing::Test {
protected:
    SaveGame& Launch() {
        // Ends the running game before the next is built on the same folder; references taken from
        // it are no good after this.
        game_.reset();
        game_ = std::make_unique<SaveGame>(scratch_ / "data", clock_);
        game_->Start();
        return *game_;
    }
    // Looked up at each call and not held, so after a second Launch it gives the store of the new
    // game. It needs a game to be running.
    Game::OutGame::SettingsStore& Store() { return *Game::Util::GetReference::Settings(); }
    // The reason for a refusal is printed here, where it is known, and the result goes back so
    // that the caller can stop with ASSERT_TRUE.
    bool Set(const std::string& name, const std::string& value) {
        std::string error;
        const bool ok = Store().Set(name, value, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    ScratchDir scratch_;
    std::shared_ptr<host::FixedClock> clock_ = std::make_shared<host::FixedClock>(outgame_test::TestNow());
    std::unique_ptr<SaveGame> game_;
};

TEST_F(SettingsFile, AChangeIsAppliedAtOnceAndKeptForTheNextStart) {
    SaveGame& g = Launch();
    EXPECT_FALSE(fs::exists(g.SaveFolder() + "settings.json")) << "an untouched game keeps no settings file";
    // Belongs to this first game. The checks after the second Launch ask the new scene for its own
    // audio instead.
    auto& audio = g.Scene().Service<host::AudioSystem>();
    EXPECT_EQ(audio.MusicLevel(), 1.f);
    ASSERT_TRUE(Set("MusicVolume", "40"));
    ASSERT_TRUE(Set("EffectsVolume", "25"));
    ASSERT_TRUE(Set("Notation", "scientific"));
    ASSERT_TRUE(Set("UiScale", "125"));
    // Settings are whole percentages and the services take fractions, so 40 becomes 0.4 and the
    // scale of 125 becomes 1.25.
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.4f);
    EXPECT_FLOAT_EQ(g.Scene().Service<host::ScreenLayout>().UiScale(), 1.25f);
    EXPECT_FLOAT_EQ(audio.EffectsLevel(), 0.25f);
    // The amounts on screen follow, through the one text form of coins.
    g.Vars().Coin = 123456.0;
    // Called without a notation, so the text follows the one the running game is set to: 123456
    // gives 1.23e5 instead of a unit letter.
    EXPECT_EQ(Coin::CurrencyToString(g.Vars().Coin), "1.23e5");
    EXPECT_GE(g.FindLine("Setting MusicVolume = 40"), 0);
    // No save was asked for since the changes, so each Set has to have written the file by the
    // time it returns.
    const nlohmann::json file = nlohmann::json::parse(ReadText(g.SaveFolder() + "settings.json"));
    EXPECT_EQ(file["MusicVolume"], 40);
    EXPECT_EQ(file["Notation"], "scientific");

    // The sound switch stays above the levels: off pauses everything, whatever they are.
    g.Vars().ChangeSound(false);
    EXPECT_TRUE(audio.Paused());
    // Switching the sound off pauses the audio and leaves the level alone, so switching it on
    // again has 0.4 to go back to.
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.4f);

    SaveGame& again = Launch();
    EXPECT_EQ(Store().Current().musicVolume, 40);
    EXPECT_EQ(Store().Current().notation, Notation::Scientific);
    EXPECT_FLOAT_EQ(again.Scene().Service<host::AudioSystem>().EffectsLevel(), 0.25f);
    // The test makes no Save after switching the sound off, so the switch itself or the end of the
    // first game has to have kept it.
    EXPECT_FALSE(again.Vars().SoundOn);
}

TEST_F(SettingsFile, TheMusicPlaysAtTheMusicLevelAndEverythingElseAtTheEffects) {
    SaveGame& g = Launch();
    auto* sounds = Game::Util::GetReference::SoundManager();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(sounds->AudioSource(), nullptr);
    EXPECT_EQ(sounds->AudioSource()->Channel(), host::AudioChannel::Music) << "the background music";
    auto* click = g.Root().OGMAudioSource();
    ASSERT_NE(click, nullptr);
    // A click is played before the channel is read, so the check covers the source as it is when
    // it really sounds.
    g.Root().PlayButtonSound(true);
    EXPECT_EQ(click->Channel(), host::AudioChannel::Effects);
}

TEST_F(SettingsFile, ReducedEffectsShowFewerParticlesAndNoFlash) {
    SaveGame& g = Launch();
    host::GameObject& o = g.Scene().CreateObject("Burst");
    auto& emitter = o.AddComponent<host::ParticleEmitter>();
    emitter.SetBurstCount(30);
    emitter.Play();
    EXPECT_EQ(emitter.ShownCount(), 30);
    ASSERT_TRUE(Set("ReducedEffects", "on"));
    // Played again because the number shown is looked at after a new burst; the one before was
    // made under the full level.
    emitter.Play();
    // The division drops the remainder and one is added on top, so the expected number is tied to
    // a burst of 30. Work it out again if that count or the share changes.
    EXPECT_EQ(emitter.ShownCount(), 30 / host::EffectLevel::kReducedShare + 1);
    EXPECT_EQ(emitter.BurstCount(), 30) << "the authored count stays";
    EXPECT_TRUE(g.Scene().Service<host::EffectLevel>().Reduced());
}

TEST_F(SettingsFile, ABrokenOrMissingFileGivesTheDefaultsAndLosesNoSave) {
    struct Case {
        const char* name;
        const char* text;  // null: the file is missing
        // Whether there is a file to keep aside. A missing file leaves nothing to keep but is
        // still told in one log line, like the others.
        bool broken;
    } cases[] = {
        {"missing", nullptr, false},
        {"not JSON", "{\"MusicVolume\": 40", true},
        {"no object", "[40]", true},
        {"binary", "\x01\x02\xff", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, in place of the fixture's, so a file kept aside in
        // one case cannot satisfy the check of the next.
        ScratchDir scratch;
        const std::string data = scratch / "data";
        fs::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/played", data, fs::copy_options::recursive);
        const std::string file = data + "/saves/settings.json";
        if (c.text) WriteText(file, c.text);
        // Taken before the game starts, since the game may write this file itself later on.
        const std::string saveBefore = ReadText(data + "/saves/saveData.json");
        {
            // The inner scope ends the game before the scratch folder of this case goes and before
            // the next case starts its own.
            SaveGame g(data, clock_);
            g.Start();
            EXPECT_EQ(Game::Util::GetReference::Settings()->Current(), GameSettings{});
            // One line says what happened; the save itself loaded as it was.
            EXPECT_EQ(g.CountLinesStartingWith("Settings file " + file), 1);
            EXPECT_NE(g.Lines()[g.FindLine("Settings file ")].find("using the defaults"), std::string::npos);
            // The time file is copied as it is here and not stamped with the test's time, so the
            // game may pay for time away. That reward is added to the coins in the file before
            // comparing.
            EXPECT_EQ(nlohmann::json::parse(saveBefore)["Coin"].get<double>() + g.Saves().OfflineCoin(), g.Vars().Coin);
            if (c.broken) {
                EXPECT_EQ(ReadText(file + ".broken-20240305T120000Z"), c.text) << "kept aside";
            }
            // Saving goes on as ever.
            g.Vars().Gem = 77;
            g.Saves().Save();
            EXPECT_EQ(nlohmann::json::parse(ReadText(g.SaveFile()))["Gem"], 77);
        }
    }
}

// One value no game writes costs that setting, not the others: the file as
// it was is kept beside it, and the next save writes it without the value.
TEST_F(SettingsFile, ABadFieldCostsThatSettingAloneAndIsKeptAside) {
    ScratchDir scratch;
    const std::string data = scratch / "data";
    fs::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/played", data, fs::copy_options::recursive);
    const std::string file = data + "/saves/settings.json";
    // Two values are bad, a volume above 100 and a text where true or false belongs, and two are
    // good, so the test shows both what is dropped and what survives.
    const std::string text = R"({"MusicVolume": 400, "Notation": "engineering", "EffectsVolume": 30, "ShowFps": "yes"})";
    WriteText(file, text);
    SaveGame g(data, clock_);
    g.Start();
    // The defaults with the two good values on top: the volume of 400 becomes the default and is
    // not cut to 100 or carried over.
    GameSettings expected;
    expected.notation = Notation::Engineering;
    expected.effectsVolume = 30;
    EXPECT_EQ(Game::Util::GetReference::Settings()->Current(), expected);
    // One line names both dropped settings, each with its own reason, so the count is 1 and not 2.
    ASSERT_EQ(g.CountLinesStartingWith("Settings file " + file + ": dropped"), 1);
    const std::string& line = g.Lines()[g.FindLine("Settings file ")];
    EXPECT_NE(line.find("\"MusicVolume\" must be a whole number from 0 to 100"), std::string::npos) << line;
    EXPECT_NE(line.find("\"ShowFps\" must be true or false"), std::string::npos) << line;
    EXPECT_EQ(ReadText(file + ".broken-20240305T120000Z"), text) << "kept aside";
    g.Saves().Save();
    g.Saves().Flush();
    GameSettings onDisk;
    std::string error;
    // FromJson refuses a text with even one bad value, so its success shows that the rewritten
    // file holds neither of them.
    ASSERT_TRUE(GameSettings::FromJson(ReadText(file), onDisk, error)) << error;
    EXPECT_EQ(onDisk, expected);
}

}  // namespace
