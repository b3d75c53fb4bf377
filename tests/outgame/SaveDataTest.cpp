// The two save records on their own: the exact file text, reading it back,
// refusing text that is not a save, and repairing values out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/JsonDateTime.h"
#include "game/OutGame/Save/SaveData.h"

namespace {

using Game::Data::PerkType;
using Game::OutGame::Save::JsonDateTime;
using Game::OutGame::Save::SaveData;

// Checks the save record and the save-time record without a running game, by turning them into
// text and reading that text back. Most tests start from the filled record built here, whose stat
// levels all differ so that a swapped key shows, and ExpectSameRecord compares what was written
// with what was read. FromJson answers with a bool and then either fills the record or leaves it
// alone and explains itself in the error text. Range checks are a separate step: FromJson lets a
// negative amount through, and RepairValues corrects it in place and lists what it changed.
SaveData Played() {
    SaveData d;
    d.SoundOn = false;
    d.Coin = 1234.5;
    d.Gem = 7;
    d.WaveNum = 12;
    d.ClearedWave = 11;
    d.Stat.MaxHealthLevel = 1;
    d.Stat.Level(Game::Data::StatType::AttackLevel) = 4;
    d.Stat.Level(Game::Data::StatType::RangeLevel) = 2;
    d.Stat.Level(Game::Data::StatType::FireDelayLevel) = 3;
    d.Stat.Level(Game::Data::StatType::CriticalChanceLevel) = 5;
    d.Stat.Level(Game::Data::StatType::CriticalDamageLevel) = 6;
    d.Types = {PerkType::None, PerkType::MutipleBullet, PerkType::KnockBack};
    d.Levels = {0, 2, 1};
    return d;
}

// Uses EXPECT throughout, so a single run reports all the fields that differ. Coins are compared
// with ==, which takes 0.0 and -0.0 as equal; the bit-for-bit check is in
// CoinsReadBackAsTheSameDouble. SaveTime is left out because the text does not carry it.
void ExpectSameRecord(const SaveData& a, const SaveData& b) {
    EXPECT_EQ(a.SoundOn, b.SoundOn);
    EXPECT_EQ(a.Coin, b.Coin);
    EXPECT_EQ(a.Gem, b.Gem);
    EXPECT_EQ(a.WaveNum, b.WaveNum);
    EXPECT_EQ(a.ClearedWave, b.ClearedWave);
    EXPECT_EQ(a.Stat.MaxHealthLevel, b.Stat.MaxHealthLevel);
    EXPECT_EQ(a.Stat.Level(Game::Data::StatType::AttackLevel), b.Stat.Level(Game::Data::StatType::AttackLevel));
    EXPECT_EQ(a.Stat.Level(Game::Data::StatType::RangeLevel), b.Stat.Level(Game::Data::StatType::RangeLevel));
    EXPECT_EQ(a.Stat.Level(Game::Data::StatType::FireDelayLevel), b.Stat.Level(Game::Data::StatType::FireDelayLevel));
    EXPECT_EQ(a.Stat.Level(Game::Data::StatType::CriticalChanceLevel), b.Stat.Level(Game::Data::StatType::CriticalChanceLevel));
    EXPECT_EQ(a.Stat.Level(Game::Data::StatType::CriticalDamageLevel), b.Stat.Level(Game::Data::StatType::CriticalDamageLevel));
    EXPECT_EQ(a.Stat.PerkTypes, b.Stat.PerkTypes);
    EXPECT_EQ(a.Types, b.Types);
    EXPECT_EQ(a.Levels, b.Levels);
}

// Compares the whole text, so key order, spacing and number form are all fixed by this test. Perk
// types go out as their numeric values: None is 0, MutipleBullet 101 and KnockBack 103.
TEST(SaveDataFile, OneLineWithTheKeysInFieldOrderAndNoSaveTime) {
    EXPECT_EQ(Played().ToJson(),
              "{\"SoundOn\":false,\"Coin\":1234.5,\"Gem\":7,\"WaveNum\":12,\"ClearedWave\":11,"
              "\"Stat\":{\"MaxHealthLevel\":1,\"AttackLevel\":4,\"RangeLevel\":2,\"FireDelayLevel\":3,"
              "\"CriticalChanceLevel\":5,\"CriticalDamageLevel\":6,\"PerkTypes\":[]},"
              "\"Types\":[0,101,103],\"Levels\":[0,2,1]}");
}

TEST(SaveDataFile, ReadsBackEveryFieldItWrote) {
    SaveData written = Played();
    // The sum is 0.30000000000000004, so a writer that rounded to 15 digits would give 0.3 and
    // fail the exact comparison.
    written.Coin = 0.1 + 0.2;  // no short decimal form: the text must still carry every bit
    written.Stat.PerkTypes = {PerkType::Stun};
    written.Types.push_back(static_cast<PerkType>(777));  // unknown to this version, kept as it is
    // The level belongs to the type pushed just above. Lists of unequal length are refused, so
    // adding one without the other would make the read fail.
    written.Levels.push_back(3);
    SaveData read;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(written.ToJson(), read, error)) << error;
    ExpectSameRecord(written, read);
}

TEST(SaveDataFile, AcceptsWhatAnyWriterMayProduce) {
    // Whole coins without a point, a whole gem count with one, spaces and
    // line breaks, keys in another order, no "PerkTypes", an extra key.
    const std::string text = R"({
        "Coin": 1000, "SoundOn": true, "Gem": 3.0, "WaveNum": 2, "ClearedWave": 1,
        "Stat": {"MaxHealthLevel": 1, "AttackLevel": 2, "RangeLevel": 1, "FireDelayLevel": 1,
                 "CriticalChanceLevel": 1, "CriticalDamageLevel": 1},
        "Types": [101], "Levels": [1], "Comment": "hand-edited"
    })";
    SaveData d;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(text, d, error)) << error;
    EXPECT_EQ(d.Coin, 1000.0);
    // A point is fine as long as nothing follows it but zeros: 3.0 reads as 3, while the 1.5 in
    // the next test is refused.
    EXPECT_EQ(d.Gem, 3);
    EXPECT_EQ(d.Stat.Level(Game::Data::StatType::AttackLevel), 2);
    // A missing "PerkTypes" reads as an empty list, unlike a missing "Coin" or "AttackLevel",
    // which refuses the whole text.
    EXPECT_TRUE(d.Stat.PerkTypes.empty());
    EXPECT_EQ(d.Types, std::vector<PerkType>{PerkType::MutipleBullet});
}

TEST(SaveDataFile, RefusesTextThatIsNoSaveAndNamesTheFault) {
    const std::string stat =
        R"("Stat":{"MaxHealthLevel":1,"AttackLevel":1,"RangeLevel":1,"FireDelayLevel":1,)"
        R"("CriticalChanceLevel":1,"CriticalDamageLevel":1,"PerkTypes":[]})";
    // The valid opening of a save, which a case completes with stat and its own lists. Cutting
    // stat after 20 characters ends the text inside the name MaxHealthLevel.
    const std::string head = R"({"SoundOn":true,"Coin":5,"Gem":1,"WaveNum":0,"ClearedWave":0,)";
    // The fault is looked up as a substring, so a case fixes the key at fault and sometimes the
    // reason, not the full wording. The wave case uses 4294967296, which is 2^32: narrowed to 32
    // bits without a check it would become 0 and pass for a valid wave.
    struct Case {
        const char* name;
        std::string text;
        const char* fault;  // part of the message
    } cases[] = {
        {"empty file", "", "not valid JSON"},
        {"cut off mid-write", head + stat.substr(0, 20), "not valid JSON"},
        {"not JSON", "saveData", "not valid JSON"},
        {"a list, not an object", "[1,2,3]", "not a JSON object"},
        {"no coins",
         R"({"SoundOn":true,"Gem":1,"WaveNum":0,"ClearedWave":0,)" + stat + R"(,"Types":[],"Levels":[]})",
         "\"Coin\" is missing"},
        {"coins as text",
         R"({"SoundOn":true,"Coin":"5","Gem":1,"WaveNum":0,"ClearedWave":0,)" + stat +
             R"(,"Types":[],"Levels":[]})",
         "\"Coin\" is not a number"},
        {"sound as a number",
         R"({"SoundOn":1,"Coin":5,"Gem":1,"WaveNum":0,"ClearedWave":0,)" + stat +
             R"(,"Types":[],"Levels":[]})",
         "\"SoundOn\""},
        {"half a gem",
         R"({"SoundOn":true,"Coin":5,"Gem":1.5,"WaveNum":0,"ClearedWave":0,)" + stat +
             R"(,"Types":[],"Levels":[]})",
         "\"Gem\" is not a 32-bit whole number"},
        {"wave beyond 32 bits",
         R"({"SoundOn":true,"Coin":5,"Gem":1,"WaveNum":4294967296,"ClearedWave":0,)" + stat +
             R"(,"Types":[],"Levels":[]})",
         "\"WaveNum\""},
        {"stat without attack",
         head + R"("Stat":{"MaxHealthLevel":1,"RangeLevel":1},"Types":[],"Levels":[]})",
         "\"AttackLevel\" is missing"},
        {"perk type as text", head + stat + R"(,"Types":["Stun"],"Levels":[1]})", "\"Types\"[0]"},
        {"lists of unequal length", head + stat + R"(,"Types":[101,103],"Levels":[2]})",
         "\"Types\" has 2 entries but \"Levels\" has 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a filled record so that a half-done read shows. In the "half a gem" text a
        // valid Coin of 5 stands before the bad Gem, yet Coin must still be 1234.5 afterwards.
        SaveData d = Played();
        std::string error;
        EXPECT_FALSE(SaveData::FromJson(c.text, d, error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(d.Coin, 1234.5) << "a refused text must leave the record alone";
    }
}

TEST(SaveDataFile, NonFiniteCoinsStillWriteAReadableFile) {
    // JSON has no infinity: written raw it becomes null and the whole save is lost.
    for (double coin : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        SaveData d = Played();
        d.Coin = coin;
        SaveData read;
        std::string error;
        ASSERT_TRUE(SaveData::FromJson(d.ToJson(), read, error)) << error;
        // Which finite amount comes back is left open here. The gem count in the next check shows
        // that the rest of the record survived.
        EXPECT_TRUE(std::isfinite(read.Coin));
        EXPECT_EQ(read.Gem, 7);
    }
}

TEST(SaveDataValues, RepairsOnlyWhatNoGameWritesAndSaysWhat) {
    SaveData d = Played();
    // The untouched record already sits on two lower limits, a perk level of 0 and a stat level of
    // 1, so neither may be reported as a repair.
    EXPECT_TRUE(d.RepairValues().empty());

    d.Coin = -50.0;
    d.Gem = -2;
    d.WaveNum = -3;
    d.Stat.Level(Game::Data::StatType::AttackLevel) = 0;
    d.Levels[2] = -1;
    std::vector<std::string> fixes = d.RepairValues();
    // Five values were spoiled, and one entry is expected for each.
    EXPECT_EQ(fixes.size(), 5u);
    EXPECT_EQ(d.Coin, 0.0);
    EXPECT_EQ(d.Gem, 0);
    // WaveNum drops to 0 while ClearedWave stays at 11 below: the two are not checked against each
    // other.
    EXPECT_EQ(d.WaveNum, 0);
    // A stat level is raised to 1, whereas the perk level in the next check goes to 0, since a
    // perk may be held at no level.
    EXPECT_EQ(d.Stat.Level(Game::Data::StatType::AttackLevel), 1);
    EXPECT_EQ(d.Levels, (std::vector<int>{0, 2, 0}));
    // Everything that was in range stays as it was.
    EXPECT_EQ(d.ClearedWave, 11);
    EXPECT_EQ(d.Stat.Level(Game::Data::StatType::CriticalDamageLevel), 6);
}

TEST(SaveDataFill, TakesTheStateAndFoldsRepeatedPerksIntoOneEntry) {
    Game::OutGame::OutGameVariables vars;
    vars.SoundOn = false;
    vars.Coin = 42.25;
    vars.Gem = 3;
    vars.WaveNum = 9;
    vars.ClearedWave = 8;
    vars.Stat.Level(Game::Data::StatType::RangeLevel) = 5;
    // Penetrate stands between the two Stun entries to tell overwriting in place from dropping the
    // earlier entry, which would give Penetrate first and Stun last.
    vars.CurrentPerks = {{PerkType::Stun, 1}, {PerkType::Penetrate, 2}, {PerkType::Stun, 4}};
    SaveData d;
    d.Init(vars, host::DateTime::Civil{2024, 3, 5, 13, 0, 0, 0});
    EXPECT_FALSE(d.SoundOn);
    EXPECT_EQ(d.Coin, 42.25);
    EXPECT_EQ(d.Gem, 3);
    EXPECT_EQ(d.WaveNum, 9);
    EXPECT_EQ(d.ClearedWave, 8);
    EXPECT_EQ(d.Stat.Level(Game::Data::StatType::RangeLevel), 5);
    // A type seen again overwrites its level in place.
    EXPECT_EQ(d.Types, (std::vector<PerkType>{PerkType::Stun, PerkType::Penetrate}));
    EXPECT_EQ(d.Levels, (std::vector<int>{4, 2}));
    EXPECT_EQ(d.SaveTime.hour, 13);
}

TEST(SaveDataFill, NewSaveHasTheStartingValuesAndTheOfferedPerksAtZero) {
    SaveData d = Played();
    // Played() leaves this list empty, so it is filled here to prove that MakeNewSave clears it.
    // The other fields start from played values for the same reason.
    d.Stat.PerkTypes = {PerkType::Stun};
    d.MakeNewSave({PerkType::MutipleBullet, PerkType::Penetrate}, {});
    EXPECT_TRUE(d.SoundOn);
    EXPECT_EQ(d.Coin, SaveData::kStartCoin);
    EXPECT_EQ(d.Gem, SaveData::kStartGem);
    EXPECT_EQ(d.WaveNum, 0);
    EXPECT_EQ(d.ClearedWave, 0);
    for (int level : {d.Stat.MaxHealthLevel, d.Stat.Level(Game::Data::StatType::AttackLevel), d.Stat.Level(Game::Data::StatType::RangeLevel), d.Stat.Level(Game::Data::StatType::FireDelayLevel),
                      d.Stat.Level(Game::Data::StatType::CriticalChanceLevel), d.Stat.Level(Game::Data::StatType::CriticalDamageLevel)})
        EXPECT_EQ(level, 1);
    EXPECT_TRUE(d.Stat.PerkTypes.empty());
    EXPECT_EQ(d.Types, (std::vector<PerkType>{PerkType::MutipleBullet, PerkType::Penetrate}));
    // Two levels for the two offered perks; the three entries from Played() must be gone from both
    // lists.
    EXPECT_EQ(d.Levels, (std::vector<int>{0, 0}));
}

TEST(SaveTimeFile, KeepsTheFileTimeExactly) {
    // The 123 milliseconds would be lost by a format that kept whole seconds, and the comparison
    // at the end would fail.
    const auto at = *host::DateTime::FromUtc(2024, 3, 5, 12, 0, 0, 123);
    const std::string text = JsonDateTime(at).ToJson();
    EXPECT_EQ(text, "{\"value\":" + std::to_string(at.ToFileTime()) + "}");
    JsonDateTime read;
    std::string error;
    ASSERT_TRUE(JsonDateTime::FromJson(text, read, error)) << error;
    EXPECT_EQ(read.ToDateTime(), at);
}

TEST(SaveTimeFile, RefusesWhatIsNoTime) {
    // The values are a number in quotes, a fraction and 2^64 - 1, which would turn into -1 if it
    // were squeezed into a signed 64-bit value.
    for (const char* text : {"", "{", "[]", "{}", R"({"value":"133541856000000000"})", R"({"value":1.5})",
                             R"({"value":18446744073709551615})"}) {
        SCOPED_TRACE(text);
        JsonDateTime read;
        // A marker that must survive the refusal, showing that the old time is not overwritten.
        read.value = 77;
        std::string error;
        EXPECT_FALSE(JsonDateTime::FromJson(text, read, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read.value, 77);
    }
}

}  // namespace

namespace {

// Any finite double the game can hold must read back as the very same double.
TEST(SaveDataFile, CoinsReadBackAsTheSameDouble) {
    // Hand-picked edges: both zeros, values with no exact decimal form, the largest magnitudes and
    // the smallest normal and subnormal values. The literal 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it is already rounded here.
    std::vector<double> coins = {0.0,
                                 -0.0,
                                 0.1,
                                 1.0 / 3.0,
                                 2500.5,
                                 1e15 + 0.3,
                                 9007199254740993.0,
                                 1e300,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min()};
    // The seed is fixed, so a failing amount turns up again on the next run.
    std::mt19937_64 bits(20261223);
    while (coins.size() < 20000) {
        // Raw bits reach tiny and huge magnitudes alike, which a uniform range of amounts would
        // hardly do. Patterns that are infinity or NaN are dropped, and the loop goes on until
        // 20000 amounts are collected.
        const uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (std::isfinite(d)) coins.push_back(d);
    }
    for (double c : coins) {
        SaveData d = Played();
        d.Coin = c;
        SaveData back;
        std::string error;
        ASSERT_TRUE(SaveData::FromJson(d.ToJson(), back, error)) << error;
        // Compares the bytes, because == would let -0.0 come back as 0.0.
        ASSERT_EQ(std::memcmp(&back.Coin, &c, sizeof c), 0) << d.ToJson();
    }
}

}  // namespace
