// The value rules of single table fields: each check sees the value its own
// field was read as, whatever order the compiler evaluates arguments in, so
// good rows pass and bad rows are refused with file and field named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Data/BulletTable.h"
#include "game/Data/EnemyTable.h"
#include "game/Data/ExpTable.h"
#include "game/Data/GameTables.h"
#include "game/Data/GunTable.h"
#include "game/Data/PerkTable.h"
#include "game/Data/SoundTable.h"
#include "game/Data/StatTable.h"
#include "game/Data/TableJson.h"
#include "game/Data/WaveTable.h"

#ifndef IDLE_TEST_CONTENT
// The fallback is a relative path, so it resolves against the working directory of the test run. A
// build that defines the macro itself keeps its own path.
#define IDLE_TEST_CONTENT "content"
#endif

namespace {

using namespace Game::Data;
using ::testing::Contains;
using ::testing::ElementsAre;

// Puts a newline after each message, the last one included, so a failed check prints them one
// below the other. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Parses with the default check, since no TableCheck is passed, and also holds the parser to its
// contract: it returns true exactly when it left no message. EXPECT is needed here because ASSERT
// can only be used in a function returning void.
template <class Table>
std::vector<std::string> ErrorsOf(const std::string& text, const std::string& file, Table& table) {
    std::vector<std::string> errors;
    const bool ok = TableJson::Parse(text, file, table, errors);
    EXPECT_EQ(ok, errors.empty()) << Joined(errors);
    return errors;
}

// For tests that need only the messages. No argument mentions Table, so callers must name it, as
// in ErrorsOf<GunTable>(...); the parsed table is dropped on return.
template <class Table>
std::vector<std::string> ErrorsOf(const std::string& text, const std::string& file) {
    Table table;
    return ErrorsOf(text, file, table);
}

// A stat table; `row` and `goldMultiplier` are spliced in.
std::string Stat(const std::string& type, const std::string& row, const std::string& goldMultiplier = "1.2") {
    // Both arguments are raw JSON text, pasted in without quoting: "-3" becomes the number -3, and
    // `row` may hold several objects with commas between them. The other fields are fixed at
    // values that raise no message, so a message points to what the caller passed.
    return R"({ "statName": "S", "type": ")" + type + R"(", "statUI": "ui/s.png", "statDatas": [ )" + row +
           R"( ], "statAdd": 0, "goldMultiplier": )" + goldMultiplier +
           R"(, "hasEnd": false, "makeDataNumber": 0, "useAddStat": false, "makeDataStatAdd": 0,
               "makeDataStatMultiple": 1.1, "useAddGold": false, "makeDataGoldAdd": 0,
               "makeDataGoldMultiple": 1.2 })";
}

// Repeats one record ten times because the full check refuses a wave table with fewer than ten. A
// bad line or factor therefore sits in all ten records, which is why the tests look for the
// waveDatas[0] message with Contains instead of matching the whole list.
std::string Waves(const std::string& line, const std::string& factors) {
    std::string rows;
    // The separator goes in front of each record but the first, as JSON allows no comma after the
    // last one.
    for (int i = 0; i < 10; ++i)
        rows += std::string(i ? ", " : "") + R"({ "enemyWave": [ )" + line + " ], " + factors + " }";
    return R"({ "waveDatas": [ )" + rows + R"( ], "endHPMultiplier": 1.1, "endGoldMultiplier": 1.05,
        "makeDataNumber": 0, "useAddStat": false, "makeDataHpAdd": 0, "makeDataHpMultiple": 1.1,
        "useAddGold": false, "makeDataGoldAdd": 0, "makeDataGoldMultiple": 1.1 })";
}

// A valid spawn line and, below it, valid factors. A test replaces one of the two and keeps the
// other, so only the field it is about can be wrong.
const char* const kLine = R"({ "Type": "Enemy1", "cycle": 2, "Number": 1 })";
const char* const kFactors = R"("hpMultiplier": 1, "goldMultiplier": 1, "timeLimit": 60)";

// ElementsAre() without arguments matches only an empty list, and on failure it prints the
// messages that were found.
TEST(TableFieldRules, GoodRowsOfEveryKeyedTablePass) {
    EXPECT_THAT(ErrorsOf<GunTable>(R"({ "gunData": [ { "Type": "ShotGun", "Gun": "ShotGun" } ] })", "g.json"),
                ElementsAre());
    EXPECT_THAT(ErrorsOf<BulletTable>(R"({ "bulletData": [ { "Type": "Pistol", "Bullet": "B" } ] })", "b.json"),
                ElementsAre());
    EXPECT_THAT(
        ErrorsOf<EnemyTable>(R"({ "enemyDatas": [ { "Type": "Boss1", "EnemyTemplate": "Boss1" } ] })", "e.json"),
        ElementsAre());
    EXPECT_THAT(ErrorsOf<SoundTable>(R"({ "soundDataList": [ { "Type": "Bg", "Clip": "sfx/bg.wav" } ] })",
                                     "s.json"),
                ElementsAre());
    EXPECT_THAT(ErrorsOf<ExpTable>(R"({ "requireExpList": [ { "Level": 1, "ExpForNextLevel": 5 } ],
                                        "enemyExpList": [ { "Type": "Enemy2", "Exp": 1 } ] })",
                                   "x.json"),
                ElementsAre());
    // Kept in a named table because the values are looked at afterwards, not only the messages.
    WaveTable waves;
    EXPECT_THAT(ErrorsOf(Waves(kLine, kFactors), "w.json", waves), ElementsAre());
    // Index 9 is the last of the ten records, so the list was read to its end. The cycle was
    // written as the integer 2, which a float field accepts.
    EXPECT_EQ(waves.waveDatas[9].enemyWave[0].Type, EnemyType::Enemy1);
    EXPECT_EQ(waves.waveDatas[9].enemyWave[0].cycle, 2.f);
    // NeedGold 0 passes here: a cost may be zero and is refused only below zero.
    StatTable stat;
    EXPECT_THAT(ErrorsOf(Stat("FireDelayLevel", R"({ "level": 0, "Stat": 0.5, "NeedGold": 0 })"), "f.json", stat),
                ElementsAre());
    // The default text "1.2" must become the float nearest to 1.2, which is what the literal 1.2f
    // is, so an exact comparison holds.
    EXPECT_EQ(stat.goldMultiplier, 1.2f);
    // A chance may start at 0; only a fire rate must not.
    EXPECT_THAT(ErrorsOf<StatTable>(
                    Stat("CriticalChanceLevel", R"({ "level": 0, "Stat": 0, "NeedGold": 80 })"), "c.json"),
                ElementsAre());
}

TEST(TableFieldRules, AMissingOrNoneTypeIsRefusedInEveryTable) {
    // Holds the finished messages instead of the input text, so that one array can cover parses
    // into different table types.
    struct Case {
        const char* what;
        std::vector<std::string> errors;
        std::string expected;
    };
    // Two different refusals are told apart: "None" is a known name that may not serve as a key,
    // while an absent Type is reported as missing and not as None.
    const Case cases[] = {
        {"gun None", ErrorsOf<GunTable>(R"({ "gunData": [ { "Type": "None", "Gun": "P" } ] })", "g.json"),
         "g.json: gunData[0].Type: must not be None"},
        {"gun missing", ErrorsOf<GunTable>(R"({ "gunData": [ { "Gun": "P" } ] })", "g.json"),
         "g.json: gunData[0].Type: is missing"},
        {"bullet None", ErrorsOf<BulletTable>(R"({ "bulletData": [ { "Type": "None", "Bullet": "B" } ] })", "b.json"),
         "b.json: bulletData[0].Type: must not be None"},
        {"enemy None",
         ErrorsOf<EnemyTable>(R"({ "enemyDatas": [ { "Type": "None", "EnemyTemplate": "E" } ] })", "e.json"),
         "e.json: enemyDatas[0].Type: must not be None"},
        {"enemy missing", ErrorsOf<EnemyTable>(R"({ "enemyDatas": [ { "EnemyTemplate": "E" } ] })", "e.json"),
         "e.json: enemyDatas[0].Type: is missing"},
        {"sound None", ErrorsOf<SoundTable>(R"({ "soundDataList": [ { "Type": "None", "Clip": "c" } ] })", "s.json"),
         "s.json: soundDataList[0].Type: must not be None"},
        {"exp None", ErrorsOf<ExpTable>(R"({ "requireExpList": [ { "Level": 1, "ExpForNextLevel": 5 } ],
                                             "enemyExpList": [ { "Type": "None", "Exp": 1 } ] })",
                                        "x.json"),
         "x.json: enemyExpList[0].Type: must not be None"},
        {"spawn line None",
         ErrorsOf<WaveTable>(Waves(R"({ "Type": "None", "cycle": 2, "Number": 1 })", kFactors), "w.json"),
         "w.json: waveDatas[0].enemyWave[0].Type: must not be None"},
        {"spawn line missing", ErrorsOf<WaveTable>(Waves(R"({ "cycle": 2, "Number": 1 })", kFactors), "w.json"),
         "w.json: waveDatas[0].enemyWave[0].Type: is missing"},
        {"perk None",
         ErrorsOf<PerkTable>(R"({ "perkDatas": [ { "perkName": "A", "lockedText": "", "type": "None",
             "perkSprite": "s.png", "perkScript": "Stun", "isUnlocked": true,
             "perkLevels": [ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": [] } ] } ] })",
                             "p.json"),
         "p.json: perkDatas[0].type: must not be None"},
    };
    // Contains is enough because the wave cases repeat their fault in ten records and so carry
    // more than one message.
    for (const Case& c : cases) EXPECT_THAT(c.errors, Contains(c.expected)) << c.what << "\n" << Joined(c.errors);
}

TEST(TableFieldRules, NegativeCostsAndFactorsAreRefused) {
    // The exact list also fixes the order: the row's message comes before that of the table's own
    // field. Stat 5 is valid, so two faults give two messages.
    const std::vector<std::string> stat =
        ErrorsOf<StatTable>(Stat("AttackLevel", R"({ "level": 0, "Stat": 5, "NeedGold": -5 })", "-3"), "a.json");
    EXPECT_THAT(stat, ElementsAre("a.json: statDatas[0].NeedGold: must not be negative",
                                  "a.json: goldMultiplier: must be greater than 0"));

    // `expected` leaves out the file and record, which the loop puts in front.
    struct Case {
        std::string factors;
        std::string expected;
    };
    // The limits differ by field: hpMultiplier and timeLimit must be above 0, while a wave's
    // goldMultiplier is refused only when negative. The goldMultiplier of a stat table, checked
    // above, must be greater than 0.
    const Case cases[] = {
        {R"("hpMultiplier": 0, "goldMultiplier": 1, "timeLimit": 60)", "hpMultiplier: must be greater than 0"},
        {R"("hpMultiplier": 1, "goldMultiplier": -1, "timeLimit": 60)", "goldMultiplier: must not be negative"},
        {R"("hpMultiplier": 1, "goldMultiplier": 1, "timeLimit": -60)", "timeLimit: must be greater than 0"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = ErrorsOf<WaveTable>(Waves(kLine, c.factors), "w.json");
        EXPECT_THAT(errors, Contains("w.json: waveDatas[0]." + c.expected)) << Joined(errors);
    }
    // The reverse of the loop: good factors with a bad spawn line, so the path in the message goes
    // one level deeper.
    const std::vector<std::string> cycle =
        ErrorsOf<WaveTable>(Waves(R"({ "Type": "Enemy1", "cycle": -2, "Number": 1 })", kFactors), "w.json");
    EXPECT_THAT(cycle, Contains("w.json: waveDatas[0].enemyWave[0].cycle: must be greater than 0"));
}

TEST(TableFieldRules, AFireRateOfZeroOrBelowIsRefused) {
    // Zero, an ordinary negative and a huge negative. -1e30 still fits a float, whose limit is
    // about 3.4e38, so the fire rate rule has to catch it and not the range check.
    for (const char* rate : {"0", "-0.5", "-1e30"}) {
        // The first row is valid and the second holds the rate, so the message must name index 1;
        // a check that looked only at the first row would miss it.
        const std::string rows = std::string(R"({ "level": 0, "Stat": 1, "NeedGold": 50 }, { "level": 1, "Stat": )") +
                                 rate + R"(, "NeedGold": 60 })";
        const std::vector<std::string> errors = ErrorsOf<StatTable>(Stat("FireDelayLevel", rows), "firerate.json");
        EXPECT_THAT(errors, ElementsAre("firerate.json: statDatas[1].Stat: a fire rate must be greater than 0"))
            << rate;
        // The authoring tools see it too.
        StatTable table;
        // A separate list, so that messages of the full check cannot be mistaken for those of the
        // structure check.
        std::vector<std::string> structure;
        EXPECT_FALSE(TableJson::Parse(Stat("FireDelayLevel", rows), "firerate.json", table, structure,
                                      TableCheck::Structure));
    }
}

// The whole shipped folder, which a read that checked stale defaults refused.
TEST(TableFieldRules, ShippedTablesLoad) {
    std::vector<std::string> errors;
    const GameTables tables = LoadGameTables(IDLE_TEST_CONTENT, errors);
    EXPECT_THAT(errors, ElementsAre());
    for (const StatTable& stat : tables.statTables) {
        EXPECT_GT(stat.goldMultiplier, 0.f) << stat.statName;
        // Stops the test before front() is called on an empty vector, which would be undefined
        // behaviour.
        ASSERT_FALSE(stat.statDatas.empty()) << stat.statName;
        // Stricter than the field rule, which lets a cost of 0 pass: in the shipped tables even
        // the first row must cost something.
        EXPECT_GT(stat.statDatas.front().NeedGold, 0.f) << stat.statName;
    }
    ASSERT_FALSE(tables.gunTable.gunData.empty());
    EXPECT_EQ(tables.gunTable.gunData.front().Type, GunType::Pistol);
}

}  // namespace
