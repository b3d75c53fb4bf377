// Reading, checking and writing the table files, the content-folder loader,
// and the shipped tables themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Data/GameTables.h"
#include "game/Data/TableJson.h"

#ifndef IDLE_TEST_FIXTURES
// Used only when the build does not define the macro. The path is relative, so the tests must then
// run from a working directory that contains tests/fixtures; the same goes for the content folder
// below.
#define IDLE_TEST_FIXTURES "tests/fixtures"
#endif
#ifndef IDLE_TEST_CONTENT
#define IDLE_TEST_CONTENT "content"
#endif

namespace {

using namespace Game::Data;
using ::testing::Contains;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A valid content folder with ten waves, two boss records and five stat files. Tests that need a
// damaged folder copy it to a ScratchDir first, so the fixture itself stays unchanged.
const std::string kSmall = std::string(IDLE_TEST_FIXTURES) + "/tables-small";

// Puts each message on its own line for failure output; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// A scratch folder removed with the test.
class ScratchDir {
public:
    // The process id keeps parallel test runs apart, and the suite and test names keep tests
    // apart. The name is the same for every instance within one test, so two must not be alive at
    // once: the second would wipe the first. It also needs a running test, since
    // current_test_info() is null outside one.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / ("idle-data-" + std::to_string(::getpid()) + "-" +
                                             info->test_suite_name() + "-" + info->name());
        // A crashed run can leave a folder behind and process ids are reused, so old content is
        // cleared before the folder is made.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal instead of throwing. An exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Truncation matters because tests use this to replace files copied from the fixture, and binary
// mode writes line ends exactly as given.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Goes through the loader's own ReadText, so it obeys the same limits as a real load. A failure is
// recorded but does not stop the caller, which gets whatever text was read.
std::string ReadFile(const fs::path& path) {
    std::string text, error;
    EXPECT_TRUE(TableJson::ReadText(path.string(), text, error)) << error;
    return text;
}

// Dumps the table, parses the text and dumps the result again, and the two texts must match. A
// field that Dump leaves out would pass that comparison, so the table read back is returned and
// the callers compare it with the original by value.
template <class Table>
Table RoundTripped(const Table& table) {
    // The sample tables are far too short for the full check, which wants for example ten waves,
    // so the parse below uses TableCheck::Structure.
    const std::string text = TableJson::Dump(table);
    Table back;
    std::vector<std::string> errors;
    EXPECT_TRUE(TableJson::Parse(text, "t.json", back, errors, TableCheck::Structure))
        << Joined(errors) << text;
    EXPECT_EQ(TableJson::Dump(back), text) << "writing is not stable";
    return back;
}

// The three numbers go to Init in the order HP multiplier, gold multiplier, time limit. All are
// floats, so a swapped pair would compile without a warning.
WaveData Wave(std::vector<EnemySpawnData> lines, float hp, float gold, float time) {
    WaveData w;
    w.enemyWave = std::move(lines);
    w.Init(hp, gold, time);
    return w;
}

// --- round trip ---

TEST(TableJsonRoundTrip, EveryTableReadsBackEqual) {
    GunTable guns;
    guns.gunData.push_back({GunType::Pistol, {}});
    guns.gunData.back().Gun.SetName("Pistol");
    guns.gunData.push_back({GunType::ShotGun, {}});
    // The quotes need escaping in JSON, and the last letter lies outside ASCII.
    guns.gunData.back().Gun.SetName("Shot \"Gun\" \u00e9");
    EXPECT_EQ(RoundTripped(guns), guns);

    BulletTable bullets;
    bullets.bulletData.push_back({BulletType::Pistol, {}});
    bullets.bulletData.back().Bullet.SetName("Bullet");
    EXPECT_EQ(RoundTripped(bullets), bullets);

    EnemyTable enemies;
    enemies.enemyDatas.push_back({EnemyType::Boss10, {}});
    enemies.enemyDatas.back().EnemyTemplate.SetName("Boss10");
    EXPECT_EQ(RoundTripped(enemies), enemies);

    // The waves hold edge values: 2147483647 is the largest 32-bit int, 3.4e38f is close to the
    // largest float, 1e-7f is tiny, and one third has no exact decimal form.
    WaveTable waves;
    waves.waveDatas.push_back(
        Wave({{EnemyType::Enemy1, 0.1f, 1}, {EnemyType::Enemy5, 1e-7f, 2147483647}}, 1.1f, 3.4e38f, 60.f));
    waves.waveDatas.push_back(Wave({{EnemyType::Boss3, 12.5f, 3}}, 1.15f, 0.f, 1.f / 3.f));
    waves.endHPMultiplier = 1.07f;
    waves.endGoldMultiplier = 1.05f;
    // A negative row count is accepted by the structure check and must keep its sign.
    waves.makeDataNumber = -3;
    waves.useAddStat = true;
    waves.makeDataHpAdd = 0.3f;
    waves.makeDataHpMultiple = 1.1f;
    waves.useAddGold = false;
    waves.makeDataGoldAdd = -2.f;
    waves.makeDataGoldMultiple = 1.25f;
    EXPECT_EQ(RoundTripped(waves), waves);

    BossTable bosses;
    bosses.waveDatas.push_back(Wave({{EnemyType::Boss1, 20.f, 1}}, 0.f, 0.f, 60.f));
    bosses.makeDataNumber = 4;
    EXPECT_EQ(RoundTripped(bosses), bosses);

    PerkTable perks;
    // The backslash in the name and the line break in lockedText both need escaping. The first
    // level unlocks InstantDeath and Stun, which have no entry in this table; the structure check
    // lets that pass, while the full check reports such an unlock. The second level covers an
    // empty unlock list.
    PerkData p;
    p.perkName = "Chain \\ Lightning";
    p.lockedText = "Line one\nline two";
    p.type = PerkType::Electric;
    p.perkSprite = "ui/electric.png";
    p.perkScriptName = "Electric";
    p.perkLevels.push_back({1, 3, 15, {PerkType::InstantDeath, PerkType::Stun}});
    p.perkLevels.push_back({2, 0, 0, {}});
    p.isUnlocked = true;
    perks.perkDatas.push_back(p);
    EXPECT_EQ(RoundTripped(perks), perks);

    StatTable stat;
    stat.statName = "Range";
    stat.type = StatType::RangeLevel;
    stat.statUI = "ui/range.png";
    stat.statDatas = {{0, 3.75f, 60.f}, {1, 1.155f, 1e13f}};
    stat.statAdd = 0.125f;
    stat.goldMultiplier = 1.2f;
    stat.hasEnd = true;
    stat.makeDataNumber = 30;
    stat.useAddStat = true;
    stat.makeDataStatAdd = 0.1f;
    stat.makeDataStatMultiple = 1.05f;
    stat.useAddGold = true;
    stat.makeDataGoldAdd = 7.f;
    stat.makeDataGoldMultiple = 1.3f;
    EXPECT_EQ(RoundTripped(stat), stat);

    SoundTable sounds;
    sounds.soundDataList = {{SoundType::UpgadePerk, "sfx/perk.wav"}, {SoundType::Enemy5Dead, "sfx/e5.wav"}};
    EXPECT_EQ(RoundTripped(sounds), sounds);

    ExpTable exp;
    // The negative experience value is accepted and has to come back unchanged.
    exp.requireExpList = {{1, 100}, {2, -5}};
    exp.enemyExpList = {{EnemyType::Enemy3, 4}};
    EXPECT_EQ(RoundTripped(exp), exp);
}

TEST(TableJsonRoundTrip, FloatsReadBackBitExactInTheirShortestForm) {
    // The fixed seed gives the same sequence on every run, so a failing row index can be
    // reproduced.
    std::mt19937 random(12345);
    StatTable stat;
    stat.statName = "x";
    stat.statUI = "x";
    // Stat values must not be negative; the sign is covered through statAdd below.
    stat.type = StatType::CriticalDamageLevel;
    for (int i = 0; i < 20000; ++i) {
        float a, b;
        // Random bits become a float with the sign bit masked off. Patterns with all exponent bits
        // set are infinity or NaN, which JSON cannot express, so they are drawn again: 0x7f800000
        // is infinity and is rejected, while 0x3f8ccccd is 1.1f and is kept.
        do {
            const std::uint32_t bits = random() & 0x7fffffffu;
            std::memcpy(&a, &bits, sizeof a);
        } while (!std::isfinite(a));
        // Ordinary magnitudes as well, where the shortest text differs most
        // from the double expansion.
        b = std::ldexp(static_cast<float>(random() % 100000), -static_cast<int>(random() % 20)) / 7.f;
        // One row carries both kinds of value: a can be any finite non-negative float, and b is of
        // everyday size. Drawing 700 and 2 for b gives 700 / 4 = 175, then 175 / 7 = 25.
        stat.statDatas.push_back({i, a, b});
    }
    const std::string text = TableJson::Dump(stat);
    StatTable back;
    std::vector<std::string> errors;
    ASSERT_TRUE(TableJson::Parse(text, "s.json", back, errors, TableCheck::Structure)) << Joined(errors);
    // The sizes must agree before the loop below uses one index for both lists.
    ASSERT_EQ(back.statDatas.size(), stat.statDatas.size());
    for (std::size_t i = 0; i < stat.statDatas.size(); ++i) {
        // The bytes are compared because == treats 0.0 and -0.0 as equal, and the promise here is
        // that every bit survives.
        ASSERT_EQ(std::memcmp(&back.statDatas[i].Stat, &stat.statDatas[i].Stat, sizeof(float)), 0) << i;
        ASSERT_EQ(std::memcmp(&back.statDatas[i].NeedGold, &stat.statDatas[i].NeedGold, sizeof(float)), 0)
            << i;
    }

    StatTable blank;
    blank.statName = blank.statUI = "x";
    blank.goldMultiplier = 1.f;
    // Each pass parses a whole table for one value of statAdd, a field that may be negative.
    // Values that are not finite are skipped, not redrawn, so slightly fewer than 500 may be
    // checked.
    for (int i = 0; i < 500; ++i) {
        StatTable signed_ = blank;
        errors.clear();
        // Setting the top bit makes every value negative, the half that the first loop leaves out.
        const std::uint32_t bits = random() | 0x80000000u;
        std::memcpy(&signed_.statAdd, &bits, sizeof(float));
        if (!std::isfinite(signed_.statAdd)) continue;
        StatTable read;
        ASSERT_TRUE(TableJson::Parse(TableJson::Dump(signed_), "a.json", read, errors, TableCheck::Structure))
            << Joined(errors);
        ASSERT_EQ(std::memcmp(&read.statAdd, &signed_.statAdd, sizeof(float)), 0) << signed_.statAdd;
    }

    // This table is only written, never parsed, so its other fields can keep their defaults.
    StatTable small;
    small.statDatas = {{0, 1.1f, 0.1f}};
    const std::string smallText = TableJson::Dump(small);
    // As a double, 1.1f is 1.100000023841858, but 1.1 is the shortest text that reads back as the
    // same float. The comma here and the space after 0.1 are part of the match, so extra digits
    // such as 1.10 would fail.
    EXPECT_THAT(smallText, HasSubstr("\"Stat\": 1.1,"));
    EXPECT_THAT(smallText, HasSubstr("\"NeedGold\": 0.1 "));
    EXPECT_THAT(smallText, ::testing::Not(HasSubstr("1.100000023841858")));
}

// --- errors ---

const char* const kOneWave =
    R"({ "waveDatas": [ { "enemyWave": [ { "Type": "Enemy1", "cycle": 2.0, "Number": 1 } ],
       "hpMultiplier": 1.0, "goldMultiplier": 1.0, "timeLimit": 60.0 } ],
       "endHPMultiplier": 1.1, "endGoldMultiplier": 1.05, "makeDataNumber": 5, "useAddStat": false,
       "makeDataHpAdd": 0.0, "makeDataHpMultiple": 1.1, "useAddGold": false, "makeDataGoldAdd": 0.0,
       "makeDataGoldMultiple": 1.1 })";

// Changes only the first occurrence. A pattern that is not found fails the test at once, since the
// unchanged text would otherwise test something other than the case intends.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each case starts from a one-wave file or a short text, breaks one thing and expects the exact
// message with file, path and reason. Indices in the path count from 0, so
// waveDatas[0].enemyWave[0] is the first spawn line of the first wave.
TEST(TableJsonErrors, WaveFileMessagesNameFileAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string f = "content/tables/waves.json: ";
    // The first two cases share one misspelt key and expect different messages, a missing
    // timeLimit and an unknown timeLimt. Parse therefore has to collect errors and not stop at the
    // first. An empty message marks the case whose text is not JSON at all.
    const Case cases[] = {
        {Replaced(kOneWave, R"("timeLimit": 60.0)", R"("timeLimt": 60.0)"),
         f + "waveDatas[0].timeLimit: is missing"},
        {Replaced(kOneWave, R"("timeLimit": 60.0)", R"("timeLimt": 60.0)"),
         f + "waveDatas[0].timeLimt: unknown field"},
        {Replaced(kOneWave, R"("cycle": 2.0)", R"("cycle": "fast")"),
         f + "waveDatas[0].enemyWave[0].cycle: must be a number"},
        {Replaced(kOneWave, R"("cycle": 2.0)", R"("cycle": 0)"),
         f + "waveDatas[0].enemyWave[0].cycle: must be greater than 0"},
        {Replaced(kOneWave, R"("cycle": 2.0)", R"("cycle": -1.5)"),
         f + "waveDatas[0].enemyWave[0].cycle: must be greater than 0"},
        {Replaced(kOneWave, R"("Number": 1)", R"("Number": 0)"),
         f + "waveDatas[0].enemyWave[0].Number: must be at least 1"},
        {Replaced(kOneWave, R"("Number": 1)", R"("Number": 2.5)"),
         f + "waveDatas[0].enemyWave[0].Number: must be an integer"},
        {Replaced(kOneWave, R"("Number": 1)", R"("Number": 3000000000)"),
         f + "waveDatas[0].enemyWave[0].Number: is out of range for an integer"},
        {Replaced(kOneWave, R"("Type": "Enemy1")", R"("Type": "Enemy9")"),
         f + "waveDatas[0].enemyWave[0].Type: unknown EnemyType 'Enemy9'"},
        {Replaced(kOneWave, R"("Type": "Enemy1")", R"("Type": 1)"),
         f + "waveDatas[0].enemyWave[0].Type: must be a string naming a EnemyType"},
        {Replaced(kOneWave, R"("Type": "Enemy1")", R"("Type": "None")"),
         f + "waveDatas[0].enemyWave[0].Type: must not be None"},
        {Replaced(kOneWave, R"("timeLimit": 60.0)", R"("timeLimit": 0.0)"),
         f + "waveDatas[0].timeLimit: must be greater than 0"},
        {Replaced(kOneWave, R"("hpMultiplier": 1.0)", R"("hpMultiplier": 1e39)"),
         f + "waveDatas[0].hpMultiplier: is out of range for a float"},
        {Replaced(kOneWave, R"("useAddStat": false)", R"("useAddStat": 0)"),
         f + "useAddStat: must be true or false"},
        {Replaced(kOneWave, R"("endHPMultiplier": 1.1)", R"("endHPMultiplier": 0)"),
         f + "endHPMultiplier: must be greater than 0"},
        {Replaced(kOneWave, R"("endHPMultiplier": 1.1, )", ""), f + "endHPMultiplier: is missing"},
        {Replaced(kOneWave, R"([ { "Type")", R"({ "Type")"), ""},  // broken JSON, checked below
        {R"({ "waveDatas": 5 })", f + "waveDatas: must be a list"},
        {R"({ "waveDatas": [ 5 ] })", f + "waveDatas[0]: must be an object"},
        {R"({ "waveDatas": [] })", f + "waveDatas: must hold at least 10 records (holds 0)"},
        {kOneWave, f + "waveDatas: must hold at least 10 records (holds 1)"},
        {Replaced(kOneWave, R"({ "Type": "Enemy1", "cycle": 2.0, "Number": 1 })", ""),
         f + "waveDatas[0].enemyWave: must hold at least one spawn line"},
        {"", f + "the file is empty"},
        {"  \n\t ", f + "the file is empty"},
        {"[1, 2]", f + "the top level must be an object"},
        {"null", f + "the top level must be an object"},
    };
    for (const Case& c : cases) {
        WaveTable table;
        std::vector<std::string> errors;
        // Without a fifth argument the full check applies, so even the unaltered kOneWave fails
        // for having fewer than ten waves. Many cases thus report that as well, which is why the
        // message is looked for anywhere in the list.
        EXPECT_FALSE(TableJson::Parse(c.text, "content/tables/waves.json", table, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        // The rest of a syntax message depends on the JSON library, so only its fixed beginning is
        // compared.
        if (c.message.empty()) {
            EXPECT_THAT(errors[0], HasSubstr(f + "not valid JSON: ")) << Joined(errors);
        } else {
            EXPECT_THAT(errors, Contains(c.message)) << Joined(errors);
        }
        // With 0 as the last position, rfind can match only at the start, so this is a starts-with
        // test: every error must name its file first.
        for (const std::string& e : errors) EXPECT_EQ(e.rfind(f, 0), 0u) << e;
    }
}

// The structure check leaves out the demands on completeness, so one wave or an empty boss list is
// accepted. Rules on single values stay in force, as the zero cycle at the end shows.
TEST(TableJsonErrors, StructureCheckAcceptsATableStillBeingWritten) {
    WaveTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(TableJson::Parse(kOneWave, "w.json", table, errors, TableCheck::Structure)) << Joined(errors);
    EXPECT_EQ(table.waveDatas.size(), 1u);
    EXPECT_EQ(table.makeDataNumber, 5);
    BossTable bosses;
    // Emptied between calls, so that messages from one parse cannot appear in the checks of the
    // next.
    errors.clear();
    EXPECT_TRUE(TableJson::Parse(R"({ "waveDatas": [], "makeDataNumber": 2 })", "b.json", bosses, errors,
                                 TableCheck::Structure))
        << Joined(errors);
    // Field rules still hold in that mode.
    errors.clear();
    EXPECT_FALSE(TableJson::Parse(Replaced(kOneWave, R"("cycle": 2.0)", R"("cycle": 0)"), "w.json", table,
                                  errors, TableCheck::Structure));
    EXPECT_THAT(errors, Contains("w.json: waveDatas[0].enemyWave[0].cycle: must be greater than 0"));
}

TEST(TableJsonErrors, KeysAndPerkRules) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string g = "guns.json: ";
    const std::string p = "perks.json: ";
    // This text stops right after the perkLevels key. Each case has to append the list of levels
    // and then close the perk, the perkDatas list and the file.
    const std::string perkHead =
        R"({ "perkDatas": [ { "perkName": "A", "lockedText": "", "type": "Stun", "perkSprite": "s.png",
             "perkScript": "Stun", "isUnlocked": true, "perkLevels": )";
    std::vector<std::string> errors;

    GunTable guns;
    // Rows 0 and 2 both use Pistol. The error is placed on the later row and points back to the
    // first, so both can be found in the file.
    EXPECT_FALSE(TableJson::Parse(
        R"({ "gunData": [ { "Type": "Pistol", "Gun": "A" }, { "Type": "ShotGun", "Gun": "B" },
                                     { "Type": "Pistol", "Gun": "C" } ] })",
        "guns.json", guns, errors));
    EXPECT_THAT(errors, Contains(g + "gunData[2].Type: duplicate key 'Pistol' (first at gunData[0])"));
    errors.clear();
    EXPECT_FALSE(
        TableJson::Parse(R"({ "gunData": [ { "Type": "Pistol", "Gun": "" } ] })", "guns.json", guns, errors));
    EXPECT_THAT(errors, Contains(g + "gunData[0].Gun: must not be empty"));
    errors.clear();
    EXPECT_FALSE(TableJson::Parse(R"({ "gunData": [] })", "guns.json", guns, errors));
    EXPECT_THAT(errors, Contains(g + "gunData: must hold at least one row"));

    // Levels must be numbered without gaps, each equal to its index plus one: the second record,
    // at index 1, says 3 and is told it must be 2. The two script cases differ in that Electric is
    // a real script of the wrong perk type, while StunPerk names no script at all.
    const Case cases[] = {
        {"no levels", perkHead + "[] } ] }", p + "perkDatas[0].perkLevels: must hold at least one level"},
        {"levels numbered from 1",
         perkHead + R"([ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": [] },
                         { "Level": 3, "GemNeed": 1, "Variable": 5, "UnlockPerks": [] } ] } ] })",
         p + "perkDatas[0].perkLevels[1].Level: must be 2"},
        {"unlock of a perk without entry",
         perkHead + R"([ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": ["Electric"] } ] } ] })",
         p + "perkDatas[0].perkLevels[0].UnlockPerks[0]: perk 'Electric' has no entry in perkDatas"},
        {"unlock names a perk type",
         perkHead + R"([ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": ["Lightning"] } ] } ] })",
         p + "perkDatas[0].perkLevels[0].UnlockPerks[0]: unknown PerkType 'Lightning'"},
        {"negative gems",
         perkHead + R"([ { "Level": 1, "GemNeed": -1, "Variable": 5, "UnlockPerks": [] } ] } ] })",
         p + "perkDatas[0].perkLevels[0].GemNeed: must not be negative"},
        {"script of another class",
         Replaced(perkHead, R"("perkScript": "Stun")", R"("perkScript": "Electric")") +
             R"([ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": [] } ] } ] })",
         p + "perkDatas[0].perkScript: must be 'Stun' to match type"},
        {"unknown script",
         Replaced(perkHead, R"("perkScript": "Stun")", R"("perkScript": "StunPerk")") +
             R"([ { "Level": 1, "GemNeed": 1, "Variable": 5, "UnlockPerks": [] } ] } ] })",
         p + "perkDatas[0].perkScript: unknown perk script 'StunPerk'"},
    };
    for (const Case& c : cases) {
        PerkTable perks;
        errors.clear();
        EXPECT_FALSE(TableJson::Parse(c.text, "perks.json", perks, errors)) << c.what;
        EXPECT_THAT(errors, Contains(c.message)) << c.what << "\n" << Joined(errors);
    }
}

// Whatever arrives, reading reports and returns; it never throws or crashes.
TEST(TableJsonErrors, MalformedFilesOfEveryKindAreReportedNotFatal) {
    // The inputs run from no text through control bytes to valid JSON of the wrong shape. One
    // object holds wrongly typed lists for many tables at once, 1e400 is beyond even a double, and
    // the last text nests 10000 lists, which could exhaust the stack of a reader that recurses
    // without a limit.
    const std::string inputs[] = {
        "",
        "{",
        "}{",
        "not json at all",
        "\x01\x02\xff\xfe",
        "\"a string\"",
        "42",
        "{}",
        R"({ "gunData": {}, "bulletData": "x", "enemyDatas": null, "waveDatas": [[]], "perkDatas": [ { "perkLevels": 3 } ],
             "statDatas": [ { "level": "1" } ], "soundDataList": [ {} ], "requireExpList": [ null ], "enemyExpList": 0 })",
        R"({ "waveDatas": [ { "enemyWave": [ { "Type": [], "cycle": {}, "Number": null } ] } ] })",
        R"({ "statDatas": [ { "level": 1e400, "Stat": -1e400, "NeedGold": 1e308 } ] })",
        std::string(10000, '[') + std::string(10000, ']'),
    };
    for (const std::string& text : inputs) {
        // A generic lambda takes the table by value, so one body serves all nine table types and
        // each parse begins with an empty table.
        auto check = [&](auto table) {
            std::vector<std::string> errors;
            // The inner check looks at the result and the outer one at exceptions, so a throw is
            // reported as a failure of this input and the loop goes on.
            EXPECT_NO_THROW(EXPECT_FALSE(TableJson::Parse(text, "bad.json", table, errors)));
            EXPECT_FALSE(errors.empty());
            for (const std::string& e : errors) EXPECT_EQ(e.rfind("bad.json: ", 0), 0u) << e;
        };
        check(GunTable{});
        check(BulletTable{});
        check(EnemyTable{});
        check(WaveTable{});
        check(BossTable{});
        check(PerkTable{});
        check(StatTable{});
        check(SoundTable{});
        check(ExpTable{});
    }
}

// A file with waveDatas counts as Wave as soon as it has endGoldMultiplier, even if the other wave
// settings are absent. With makeDataNumber alone it is Boss, and a gun table is none of the three
// kinds.
TEST(TableJsonKind, AuthoringKindIsToldFromTheKeys) {
    struct Case {
        std::string text;
        AuthoringKind kind;
        std::string error;
    };
    const Case cases[] = {
        {R"({ "statDatas": [] })", AuthoringKind::Stat, ""},
        {kOneWave, AuthoringKind::Wave, ""},
        {R"({ "waveDatas": [], "endGoldMultiplier": 1 })", AuthoringKind::Wave, ""},
        {R"({ "waveDatas": [], "makeDataNumber": 1 })", AuthoringKind::Boss, ""},
        {R"({ "gunData": [] })", AuthoringKind::Unknown, "x.json: cannot tell the table kind"},
        {"", AuthoringKind::Unknown, "x.json: the file is empty"},
        {"{ nope", AuthoringKind::Unknown, "x.json: not valid JSON"},
        {"[]", AuthoringKind::Unknown, "x.json: the top level must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(TableJson::DetectAuthoringKind(c.text, "x.json", error), c.kind) << c.text;
        // An empty error in a case marks a kind that is recognised; the error text is then not
        // looked at.
        if (!c.error.empty()) {
            EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
        }
    }
}

// --- the content folder ---

TEST(GameTablesLoad, SmallFixtureLoadsCleanlyInStatOrder) {
    std::vector<std::string> errors;
    // The full rules apply here, both within each file and across files, so the fixture must be
    // complete to give no errors.
    const GameTables t = LoadGameTables(kSmall, errors);
    ASSERT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_EQ(t.waveTable.waveDatas.size(), 10u);
    EXPECT_EQ(t.bossTable.waveDatas.size(), 2u);
    ASSERT_EQ(t.statTables.size(), 5u);
    // The position in statTables is fixed by this order: attack, range, fire delay, critical
    // chance, critical damage.
    const StatType order[] = {StatType::AttackLevel, StatType::RangeLevel, StatType::FireDelayLevel,
                              StatType::CriticalChanceLevel, StatType::CriticalDamageLevel};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(t.statTables[i].type, order[i]);
    EXPECT_EQ(t.enemyTable.enemyDatas[2].EnemyTemplate.Name(), "Boss1");
    EXPECT_EQ(t.perkTable.perkDatas[1].perkScriptName, "MutipleBullet");
    // Loading fills in only the script name; the perkScript pointer is still null afterwards.
    EXPECT_EQ(t.perkTable.perkDatas[1].perkScript, nullptr);
}

// All the damage is done to one copy of the fixture and loaded once, which shows that one bad or
// missing file does not keep the others from being checked.
TEST(GameTablesLoad, RulesAcrossFilesAndMissingFiles) {
    ScratchDir dir;
    fs::copy(kSmall, dir.Path(), fs::copy_options::recursive);
    const std::string root = dir.Path().string();
    const std::string tables = (dir.Path() / "tables").string();

    // An enemy named by spawn lines but without a row; a stat file of the wrong
    // type; no shotgun while the shotgun perk exists; a missing file.
    WriteFile(dir.Path() / "tables/enemies.json",
              R"({ "enemyDatas": [ { "Type": "Enemy1", "EnemyTemplate": "Enemy1" },
                                   { "Type": "Boss1", "EnemyTemplate": "Boss1" } ] })");
    // The attack table now sits under the name range.json. It is valid by itself, so only the rule
    // tying each stat file to its type can catch it.
    fs::copy_file(dir.Path() / "tables/stats/attack.json", dir.Path() / "tables/stats/range.json",
                  fs::copy_options::overwrite_existing);
    WriteFile(dir.Path() / "tables/guns.json", R"({ "gunData": [ { "Type": "Pistol", "Gun": "Pistol" } ] })");
    fs::remove(dir.Path() / "tables/sounds.json");

    std::vector<std::string> errors;
    LoadGameTables(root, errors);
    EXPECT_THAT(errors,
                Contains(tables + "/waves.json: waveDatas[3].enemyWave[1].Type: 'Enemy2' has no row in " +
                         tables + "/enemies.json"));
    EXPECT_THAT(errors,
                Contains(tables + "/bosses.json: waveDatas[1].enemyWave[1].Type: 'Enemy2' has no row in " +
                         tables + "/enemies.json"));
    EXPECT_THAT(errors, Contains(tables + "/stats/range.json: type: must be 'RangeLevel' in this file"));
    EXPECT_THAT(errors, Contains(tables + "/guns.json: gunData: needs a ShotGun row, since " + tables +
                                 "/perks.json has the MutipleBullet perk"));
    EXPECT_THAT(errors, Contains(HasSubstr("cannot read '" + tables + "/sounds.json': No such file")));
    // Waves 3 to 9 and boss record 1 each name the missing enemy once.
    EXPECT_EQ(errors.size(), 11u) << Joined(errors);
}

TEST(GameTablesLoad, AFolderWithoutTablesIsErrorsNotACrash) {
    ScratchDir dir;
    std::vector<std::string> errors;
    const GameTables t = LoadGameTables(dir.Path().string(), errors);
    // Eight single tables and five stat files make 13. Rules across files must stay silent when
    // the tables they compare were not read, or the count would be higher.
    EXPECT_EQ(errors.size(), 13u) << Joined(errors);  // one per file
    // The list keeps its five places even when no stat file could be read.
    EXPECT_EQ(t.statTables.size(), 5u);
}

// A table that is a pipe, an endless device or a file far too large must be
// refused at once: reading it would hang the game or fill its memory.
TEST(GameTablesLoad, TablesThatAreNoRegularFileOfSaneSizeAreRefusedAtOnce) {
    // Each kind is a way of damaging one file of the copied folder: replacing it by a pipe,
    // replacing it by a link to a device, or growing it past the size limit.
    enum class Kind { Pipe, Link, Huge };
    struct Case {
        Kind kind;
        const char* file;
        const char* linkTo;
        const char* says;
    } cases[] = {
        {Kind::Pipe, "tables/waves.json", "", "it is a pipe, not a regular file"},
        {Kind::Link, "tables/stats/attack.json", "/dev/zero", "not a regular file"},
        {Kind::Link, "tables/perks.json", "/dev/urandom", "not a regular file"},
        {Kind::Huge, "tables/bosses.json", "", "it holds more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Declared inside the loop, so the folder of one case is removed before the next builds
        // its own under the same name.
        ScratchDir dir;
        fs::copy(kSmall, dir.Path(), fs::copy_options::recursive);
        const fs::path file = dir.Path() / c.file;
        switch (c.kind) {
            case Kind::Pipe:
                // The name must be free first, since mkfifo fails on an existing path; so does
                // create_symlink in the next case.
                fs::remove(file);
                // A normal open of a pipe for reading waits for a writer, and none ever comes
                // here. A loader that opened it that way would hang instead of failing.
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                break;
            case Kind::Link:
                fs::remove(file);
                fs::create_symlink(c.linkTo, file);
                break;
            case Kind::Huge:
                // Growing the file to 17 MiB, or 17825792 bytes, fills the added part with zero
                // bytes, so no large text has to be written.
                fs::resize_file(file, 17u << 20);
                break;
        }
        std::vector<std::string> errors;
        LoadGameTables(dir.Path().string(), errors);
        // One single message must hold both the path and the reason; two errors that each hold
        // half would not do.
        EXPECT_THAT(errors, Contains(::testing::AllOf(HasSubstr(file.generic_string()), HasSubstr(c.says)))) << Joined(errors);
    }
}

// --- the shipped content ---

class ShippedContent : public ::testing::Test {
protected:
    // Every test loads the tables afresh. A fatal failure in SetUp keeps the test body from
    // running, so the bodies can rely on tables that loaded without errors.
    void SetUp() override {
        std::vector<std::string> errors;
        tables_ = LoadGameTables(IDLE_TEST_CONTENT, errors);
        ASSERT_TRUE(errors.empty()) << Joined(errors);
    }
    // The reference points into tables_ and stays valid for the length of the test.
    const StatTable& Stat(StatType type) const {
        for (const StatTable& s : tables_.statTables)
            if (s.type == type) return s;
        // ASSERT macros work only in functions returning void. The exception ends the test
        // instead, and GoogleTest reports it as a failure.
        throw std::runtime_error("no stat table");
    }
    GameTables tables_;
};

// The generated part of each table is what its settings make from the
// hand-written rows before it, so the files can be regenerated by the tool.
TEST_F(ShippedContent, GeneratedRowsFollowTheirTablesSettings) {
    const WaveTable& waves = tables_.waveTable;
    ASSERT_GE(waves.waveDatas.size(), 100u);
    ASSERT_GT(waves.makeDataNumber, 0);
    WaveTable regenerated = waves;
    // Generated rows stand at the end, so cutting makeDataNumber rows leaves the hand-written
    // ones. With 100 rows and a makeDataNumber of 85, for instance, 15 would remain. The checks
    // above ensure that the number is positive before the cast to unsigned.
    regenerated.waveDatas.resize(waves.waveDatas.size() - static_cast<std::size_t>(waves.makeDataNumber));
    EXPECT_GE(regenerated.waveDatas.size(), 10u);
    EXPECT_LE(regenerated.waveDatas.size(), 20u);
    // MakeDatas works in place and appends the generated rows to the shortened table, using the
    // settings copied along with it.
    ASSERT_TRUE(regenerated.MakeDatas());
    // The loop below indexes both tables together, so a difference in length must end the test
    // here.
    ASSERT_EQ(regenerated.waveDatas.size(), waves.waveDatas.size());
    // The wave before each deep wall (shown 19, 29, ... 99) was authored again
    // after generation as a swarm of the weakest enemy, so that eight hours
    // away there pay as little as at the first wall; every other row is the
    // generator's.
    for (std::size_t i = 0; i < waves.waveDatas.size(); ++i) {
        const WaveData& shipped = waves.waveDatas[i];
        // The index counts from 0 and the shown wave is i + 1. Index 18 is shown as 19, and 19 %
        // 10 is 9, so it is the first exception. Index 8, shown as 9, also ends in 9 but is below
        // 18 and must still match the generator.
        if (i >= 18 && (i + 1) % 10 == 9) {
            ASSERT_EQ(shipped.enemyWave.size(), 1u) << "wave " << i + 1;
            EXPECT_EQ(shipped.enemyWave[0].Type, Game::Data::EnemyType::Enemy1) << "wave " << i + 1;
            // The re-authored wave must be weaker than the one the generator would put in its
            // place.
            EXPECT_LT(shipped.hpMultiplier, regenerated.waveDatas[i].hpMultiplier) << "wave " << i + 1;
            continue;
        }
        EXPECT_EQ(shipped, regenerated.waveDatas[i]) << "wave " << i + 1;
    }

    for (const StatTable& stat : tables_.statTables) {
        StatTable again = stat;
        // The same method as for the waves: drop the generated tail, make it again and compare all
        // rows, this time without exceptions.
        again.statDatas.resize(stat.statDatas.size() - static_cast<std::size_t>(stat.makeDataNumber));
        ASSERT_TRUE(again.MakeDatas()) << stat.statName;
        EXPECT_EQ(again.statDatas, stat.statDatas) << stat.statName;
    }
}

// These are limits for tuning the shipped numbers, not rules of the loader. A table can load
// without errors and still fail here.
TEST_F(ShippedContent, MeetsTheBalanceOutline) {
    EXPECT_GE(tables_.bossTable.waveDatas.size(), 10u);
    for (const WaveData& w : tables_.waveTable.waveDatas) EXPECT_EQ(w.timeLimit, 60.f);
    // Enemy HP has to grow by a larger factor than gold, so the two must not be tuned
    // independently.
    EXPECT_GT(tables_.waveTable.endHPMultiplier, tables_.waveTable.endGoldMultiplier);
    EXPECT_GE(tables_.waveTable.endHPMultiplier, 1.05f);
    EXPECT_LE(tables_.waveTable.endHPMultiplier, 1.15f);

    // Attack and fire delay have no end, while critical chance and range do. For those two the
    // last row is checked as the highest value on offer: 50 for critical chance and 7 to 8 for
    // range.
    EXPECT_FALSE(Stat(StatType::AttackLevel).hasEnd);
    EXPECT_FALSE(Stat(StatType::FireDelayLevel).hasEnd);
    const StatTable& crit = Stat(StatType::CriticalChanceLevel);
    EXPECT_TRUE(crit.hasEnd);
    EXPECT_EQ(crit.statDatas.back().Stat, 50.f);
    const StatTable& range = Stat(StatType::RangeLevel);
    EXPECT_TRUE(range.hasEnd);
    EXPECT_GE(range.statDatas.front().Stat, 3.5f);
    EXPECT_LE(range.statDatas.front().Stat, 4.f);
    EXPECT_GE(range.statDatas.back().Stat, 7.f);
    EXPECT_LE(range.statDatas.back().Stat, 8.f);
    for (const StatTable& s : tables_.statTables) {
        EXPECT_GE(s.goldMultiplier, 1.1f) << s.statName;
        EXPECT_LE(s.goldMultiplier, 1.25f) << s.statName;
    }
}

TEST_F(ShippedContent, PerksSoundsAndTemplates) {
    const auto& perks = tables_.perkTable.perkDatas;
    ASSERT_EQ(perks.size(), 8u);
    std::set<PerkType> unlocked, reachable;
    for (const PerkData& p : perks) {
        if (p.isUnlocked) unlocked.insert(p.type);
        EXPECT_GE(p.perkLevels.front().GemNeed, 1) << p.perkName;
        EXPECT_LE(p.perkLevels.front().GemNeed, 3) << p.perkName;
        // The comparison is strict, so a perk with a single level would fail: its first and last
        // level are the same record.
        EXPECT_GT(p.perkLevels.back().GemNeed, p.perkLevels.front().GemNeed) << p.perkName;
    }
    // At least one perk must be open from the start and at least one locked.
    EXPECT_GE(unlocked.size(), 1u);
    EXPECT_LT(unlocked.size(), perks.size());
    // Every locked perk can be reached through the levels of perks reachable before it.
    reachable = unlocked;
    // Repeats until a full pass adds nothing, so the order of the perks does not matter. With the
    // order C, B, A, where A is open, A unlocks B and B unlocks C, the first pass adds B, the
    // second adds C and the third adds nothing and ends the loop. It must end, since the set can
    // only grow and the perk types are limited.
    for (bool grew = true; grew;) {
        grew = false;
        for (const PerkData& p : perks)
            if (reachable.count(p.type))
                for (const PerkLevelData& l : p.perkLevels)
                    for (PerkType u : l.UnlockPerks) grew |= reachable.insert(u).second;
    }
    // Loading rejects an unlock of a perk without an entry, so the set holds only listed perks and
    // equal sizes mean that every one was reached.
    EXPECT_EQ(reachable.size(), perks.size());

    std::set<SoundType> sounds;
    for (const SoundData& s : tables_.soundTable.soundDataList) sounds.insert(s.Type);
    // Walks all entries of the enum, so a sound type added later without a file fails here. None
    // and GameOver are the exceptions, and those two must not have a file.
    for (const auto& e : EnumEntries(SoundType{})) {
        const bool expected = e.value != SoundType::None && e.value != SoundType::GameOver;
        EXPECT_EQ(sounds.count(e.value) == 1, expected) << e.name;
    }

    // The rows are checked by position, so their order in the shipped files matters as well as
    // their names.
    ASSERT_EQ(tables_.gunTable.gunData.size(), 2u);
    EXPECT_EQ(tables_.gunTable.gunData[0].Gun.Name(), "Pistol");
    EXPECT_EQ(tables_.gunTable.gunData[1].Gun.Name(), "ShotGun");
    EXPECT_EQ(tables_.bulletTable.bulletData.at(0).Bullet.Name(), "Bullet");
    ASSERT_EQ(tables_.enemyTable.enemyDatas.size(), 15u);
    // Each enemy template must carry the name of its enum value, for instance Boss1 for
    // EnemyType::Boss1.
    for (const EnemyData& e : tables_.enemyTable.enemyDatas)
        EXPECT_EQ(e.EnemyTemplate.Name(), NameOf(e.Type));
}

// The files are written as the tool writes them, so a tool run changes only
// what it must.
TEST_F(ShippedContent, GeneratedFilesAreInTheToolsLayout) {
    // The comparisons below cover the whole text, so a hand edit that changes only spacing or
    // number format, such as 1.10 for 1.1, fails even though the data is the same.
    const std::string dir = std::string(IDLE_TEST_CONTENT) + "/tables/";
    EXPECT_EQ(ReadFile(dir + "waves.json"), TableJson::Dump(tables_.waveTable));
    EXPECT_EQ(ReadFile(dir + "bosses.json"), TableJson::Dump(tables_.bossTable));
    // StatFileOf gives a path that starts with "tables/", which dir already ends with, so that
    // part is cut off: "tables/stats/range.json" becomes "stats/range.json".
    for (const StatTable& s : tables_.statTables)
        EXPECT_EQ(ReadFile(dir + GameTables::StatFileOf(s.type).substr(std::string("tables/").size())),
                  TableJson::Dump(s));
}

}  // namespace
