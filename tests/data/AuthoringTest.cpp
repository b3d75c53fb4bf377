// The enumerations' fixed numbers and names, the rounding rules, and the
// authoring operations of the stat, wave and boss tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/Data/BossTable.h"
#include "game/Data/Enums.h"
#include "game/Data/Rounding.h"
#include "game/Data/StatTable.h"
#include "game/Data/WaveTable.h"

namespace {

using namespace Game::Data;

// Checks the data layer with no game loaded: the enumerations' numbers and names, rounding to the
// even neighbour, and the operations that grow or shrink the stat, wave and boss tables. StatWith,
// Wave and TwoWaves build small tables; a test then sets the makeData fields and calls MakeDatas
// or DeleteDatas, which both take their row count from makeDataNumber. New rows grow out of the
// last row held, so the order of rows matters. A refused operation returns false and leaves the
// table as it was.
template <class E>
std::int32_t Num(E e) {
    return static_cast<std::int32_t>(e);
}

// --- enumerations ---

TEST(DataEnums, NumbersThatSavesAndSoundMappingRelyOn) {
    EXPECT_EQ(Num(GunType::ShotGun), 2);
    EXPECT_EQ(Num(BulletType::Pistol), 1);
    EXPECT_EQ(Num(EnemyType::Enemy5), 5);
    // The bosses follow straight on from Enemy5, so Boss1 to Boss10 take 6 to 15.
    EXPECT_EQ(Num(EnemyType::Boss1), 6);
    EXPECT_EQ(Num(EnemyType::Boss10), 15);
    EXPECT_EQ(Num(PerkType::MutipleBullet), 101);
    EXPECT_EQ(Num(PerkType::InstantDeath), 108);
    EXPECT_EQ(Num(DamageType::InstantDeath), 4);
    EXPECT_EQ(Num(StatType::AttackLevel), 2);
    EXPECT_EQ(Num(StatType::FireDelayLevel), 5);
    EXPECT_EQ(Num(StatType::CriticalDamageLevel), 7);
    EXPECT_EQ(Num(SoundType::UpgadePerk), 5);
    // Tied to the enemy numbers: Enemy1 is 1 and 1 + 501 = 502, Enemy5 is 5 and 5 + 501 = 506.
    // Renumbering one enumeration without the other would give enemies the wrong death sound.
    EXPECT_EQ(Num(SoundType::Enemy1Dead), 502);
    EXPECT_EQ(Num(SoundType::Enemy5Dead), 506);
}

TEST(DataEnums, StatTypeHasNoMemberForZeroOneOrFour) {
    std::set<std::int32_t> values;
    // The argument only selects the enumeration. StatType{} is 0, which is not a member itself.
    for (const auto& e : EnumEntries(StatType{})) values.insert(Num(e.value));
    EXPECT_EQ(values, (std::set<std::int32_t>{2, 3, 5, 6, 7}));
    // A stray value is still named in a log line, by its number.
    EXPECT_EQ(NameOf(static_cast<StatType>(4)), "4");
}

TEST(DataEnums, NamesAreExactlyAsWrittenAndParseBack) {
    EXPECT_EQ(NameOf(PerkType::MutipleBullet), "MutipleBullet");
    EXPECT_EQ(NameOf(EnemyType::Boss10), "Boss10");
    EXPECT_EQ(NameOf(SoundType::UpgadePerk), "UpgadePerk");
    EXPECT_EQ(NameOf(GunType::ShotGun), "ShotGun");

    PerkType perk = PerkType::None;
    EXPECT_FALSE(TryParse("MultipleBullet", perk));  // the corrected spelling is not a member
    // Case counts as well: a name has to match letter for letter.
    EXPECT_FALSE(TryParse("mutiplebullet", perk));
    EXPECT_EQ(perk, PerkType::None);

    // Every member survives name -> value -> name, and names are unique.
    auto roundTrips = [](auto tag) {
        // tag matters only for its type. The set is there to catch repeats, since insert reports
        // false for a name it already holds.
        std::set<std::string> seen;
        for (const auto& e : EnumEntries(tag)) {
            decltype(tag) parsed{};
            EXPECT_TRUE(TryParse(e.name, parsed)) << e.name;
            EXPECT_EQ(parsed, e.value) << e.name;
            EXPECT_EQ(NameOf(e.value), e.name);
            EXPECT_TRUE(seen.insert(std::string(e.name)).second) << "duplicate " << e.name;
        }
        return seen.size();
    };
    // The counts include None where the enumeration has it: EnemyType is None, five enemies and
    // ten bosses, 16 in all. A new member has to be counted here too.
    EXPECT_EQ(roundTrips(GunType{}), 3u);
    EXPECT_EQ(roundTrips(BulletType{}), 2u);
    EXPECT_EQ(roundTrips(EnemyType{}), 16u);
    EXPECT_EQ(roundTrips(PerkType{}), 9u);
    EXPECT_EQ(roundTrips(StatType{}), 5u);
    EXPECT_EQ(roundTrips(DamageType{}), 5u);
    EXPECT_EQ(roundTrips(SoundType{}), 22u);
}

TEST(DataEnums, SoundNamesForTheLogLine) {
    struct Case {
        SoundType type;
        std::int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {SoundType::Bg, 1, "Bg"},
        {SoundType::ButtonClick, 2, "ButtonClick"},
        {SoundType::UpgradeStat, 4, "UpgradeStat"},
        {SoundType::ShotgunFire, 104, "ShotgunFire"},
        {SoundType::Reload, 106, "Reload"},
        {SoundType::ShellFall, 107, "ShellFall"},
        {SoundType::Damage, 108, "Damage"},
        {SoundType::CriticalDamage, 109, "CriticalDamage"},
        {SoundType::Electric, 110, "Electric"},
        {SoundType::InstantDeath, 111, "InstantDeath"},
        {SoundType::GameOver, 200, "GameOver"},
        {SoundType::StageClear, 201, "StageClear"},
        {SoundType::Smoke, 202, "Smoke"},
        {SoundType::WaveLost, 203, "WaveLost"},
        {SoundType::EnemyEat, 501, "EnemyEat"},
        {SoundType::Enemy3Dead, 504, "Enemy3Dead"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num(c.type), c.value) << c.name;
        EXPECT_EQ("Play " + NameOf(c.type), std::string("Play ") + c.name);
    }
    // The dead-sound numbers are computed as enemy type + 501.
    EXPECT_EQ(NameOf(static_cast<SoundType>(Num(EnemyType::Enemy4) + 501)), "Enemy4Dead");
}

// --- rounding ---

TEST(DataRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // The ties are fractions that binary holds exactly, so the rule decides them and not an error
    // in the input: 0.125 is 12.5 hundredths and goes to 12, 0.375 is 37.5 and goes to 38. 6.4 and
    // 6.6 are no ties and go to the nearer side.
    const Case cases[] = {
        {2.5f, 0, 2.f},       {3.5f, 0, 4.f},     {-2.5f, 0, -2.f},     {7.5f, 0, 8.f},
        {6.5f, 0, 6.f},       {6.4f, 0, 6.f},     {6.6f, 0, 7.f},       {0.125f, 2, 0.12f},
        {0.375f, 2, 0.38f},   {1.125f, 2, 1.12f}, {12.25f, 1, 12.2f},   {12.75f, 1, 12.8f},
        {1.0625f, 3, 1.062f}, {3.f, 3, 3.f},      {-0.125f, 2, -0.12f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rounding::ToDecimals(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals << " decimals";
    EXPECT_EQ(Rounding::ToInteger(6.5f), 6.f);
    // The even neighbour of -3.5 is -4. Cutting off the fraction, or rounding halves upwards,
    // would give -3.
    EXPECT_EQ(Rounding::ToInteger(-3.5f), -4.f);
}

// --- StatTable.MakeDatas ---

StatTable StatWith(StatType type, float stat, float gold) {
    StatTable t;
    t.type = type;
    // The single row has level 0 and is the one that MakeDatas grows from. With makeDataNumber at
    // 1, a test that sets no count gets one new row.
    t.statDatas.push_back({0, stat, gold});
    t.makeDataNumber = 1;
    return t;
}

TEST(StatTableAuthoring, GeneratedStatKeepsTheDecimalsOfItsType) {
    struct Case {
        const char* what;
        StatType type;
        float last;
        bool useAdd;
        float add, multiple;
        float expected;
    };
    const Case cases[] = {
        {"attack 5 x 1.5 = 7.5 rounds up to even 8", StatType::AttackLevel, 5.f, false, 0.f, 1.5f, 8.f},
        {"attack 5 x 1.3 is exactly 6.5 in float and goes to 6", StatType::AttackLevel, 5.f, false, 0.f, 1.3f,
         6.f},
        {"range keeps 3 decimals", StatType::RangeLevel, 1.1f, false, 0.f, 1.05f, 1.155f},
        {"fire rate keeps 2 decimals, tie to even", StatType::FireDelayLevel, 1.f, false, 0.f, 1.125f, 1.12f},
        {"crit chance keeps 1 decimal", StatType::CriticalChanceLevel, 12.3f, false, 0.f, 1.1f, 13.5f},
        {"crit damage keeps 2 decimals", StatType::CriticalDamageLevel, 50.f, false, 0.f, 1.013f, 50.65f},
        {"a value outside the enumeration keeps 0 decimals", static_cast<StatType>(4), 5.f, false, 0.f, 1.3f,
         6.f},
        {"addition is not rounded", StatType::AttackLevel, 5.f, true, 0.5f, 9.f, 5.5f},
    };
    for (const Case& c : cases) {
        StatTable t = StatWith(c.type, c.last, 10.f);
        // In the addition case both ways of growing are filled in, and the flag picks one: 5 + 0.5
        // = 5.5. Rounding to attack's 0 decimals would give 6, and using the multiple would give
        // 45.
        t.useAddStat = c.useAdd;
        t.makeDataStatAdd = c.add;
        t.makeDataStatMultiple = c.multiple;
        ASSERT_TRUE(t.MakeDatas()) << c.what;
        ASSERT_EQ(t.statDatas.size(), 2u) << c.what;
        EXPECT_EQ(t.statDatas[1].Stat, c.expected) << c.what;
    }
}

TEST(StatTableAuthoring, CostsCompoundFromTheRowAppendedBefore) {
    StatTable t = StatWith(StatType::AttackLevel, 5.f, 10.f);
    // Three rows, each from the one before: the cost goes 10, 20, 40, 80 and the stat 5, 10, 20,
    // 40. Working from the first row each time would give 20 for all three costs.
    t.makeDataNumber = 3;
    t.makeDataGoldMultiple = 2.f;
    t.makeDataStatMultiple = 2.f;
    ASSERT_TRUE(t.MakeDatas());
    ASSERT_EQ(t.statDatas.size(), 4u);
    EXPECT_EQ(t.statDatas[1].NeedGold, 20.f);
    EXPECT_EQ(t.statDatas[2].NeedGold, 40.f);
    EXPECT_EQ(t.statDatas[3].NeedGold, 80.f);
    EXPECT_EQ(t.statDatas[3].Stat, 40.f);

    StatTable quarter = StatWith(StatType::AttackLevel, 5.f, 10.f);
    quarter.makeDataGoldMultiple = 1.25f;  // 12.5 goes to the even 12
    ASSERT_TRUE(quarter.MakeDatas());
    EXPECT_EQ(quarter.statDatas[1].NeedGold, 12.f);

    StatTable added = StatWith(StatType::AttackLevel, 5.f, 10.f);
    added.makeDataNumber = 2;
    added.useAddGold = true;
    added.makeDataGoldAdd = 2.5f;  // not rounded: only products are
    ASSERT_TRUE(added.MakeDatas());
    // 10 + 2.5 = 12.5, then 15. Were sums rounded like products, the costs would be 12 and then
    // 14.
    EXPECT_EQ(added.statDatas[1].NeedGold, 12.5f);
    EXPECT_EQ(added.statDatas[2].NeedGold, 15.f);
}

TEST(StatTableAuthoring, NewRowLevelIsTheRowCountBeforeTheAppend) {
    StatTable t = StatWith(StatType::AttackLevel, 5.f, 10.f);
    t.statDatas[0].level = 7;  // whatever the previous label says
    t.statDatas.push_back({42, 6.f, 12.f});
    t.makeDataNumber = 3;
    ASSERT_TRUE(t.MakeDatas());
    ASSERT_EQ(t.statDatas.size(), 5u);
    // Two rows are held before the first append, so the new levels are 2, 3 and 4. The labels 7
    // and 42 play no part.
    EXPECT_EQ(t.statDatas[2].level, 2);
    EXPECT_EQ(t.statDatas[3].level, 3);
    EXPECT_EQ(t.statDatas[4].level, 4);
}

TEST(StatTableAuthoring, CountOfZeroOrLessChangesNothing) {
    for (int count : {0, -1, -5}) {
        StatTable t = StatWith(StatType::AttackLevel, 5.f, 10.f);
        t.statDatas.push_back({1, 6.f, 12.f});
        t.makeDataNumber = count;
        const StatTable before = t;
        // A count of zero or less is a success that does nothing, unlike the refusals, which
        // return false.
        EXPECT_TRUE(t.MakeDatas());
        EXPECT_EQ(t, before) << count;
        EXPECT_TRUE(t.DeleteDatas());
        EXPECT_EQ(t, before) << count;
    }
}

TEST(StatTableAuthoring, EmptyListAndShortListAreRefusedUnchanged) {
    StatTable empty;
    empty.makeDataNumber = 3;
    // There is no last row to grow from.
    EXPECT_FALSE(empty.MakeDatas());
    EXPECT_TRUE(empty.statDatas.empty());

    StatTable t = StatWith(StatType::AttackLevel, 5.f, 10.f);
    t.statDatas.push_back({1, 6.f, 12.f});
    t.makeDataNumber = 3;
    const StatTable before = t;
    // Three rows are asked for and two are held. Nothing is deleted at all, rather than as many as
    // there are.
    EXPECT_FALSE(t.DeleteDatas());
    EXPECT_EQ(t, before);
}

TEST(StatTableAuthoring, DeleteRemovesExactlyTheLastRows) {
    StatTable t = StatWith(StatType::AttackLevel, 5.f, 10.f);
    t.makeDataNumber = 4;
    t.makeDataStatMultiple = 2.f;
    t.makeDataGoldMultiple = 2.f;
    ASSERT_TRUE(t.MakeDatas());
    t.makeDataNumber = 3;
    ASSERT_TRUE(t.DeleteDatas());
    // 1 + 4 = 5 rows, less 3, leaves the first row and the first generated one, whose stat is 5 x
    // 2 = 10.
    ASSERT_EQ(t.statDatas.size(), 2u);
    EXPECT_EQ(t.statDatas[1].Stat, 10.f);
    t.makeDataNumber = 2;  // exactly the rows held
    EXPECT_TRUE(t.DeleteDatas());
    EXPECT_TRUE(t.statDatas.empty());
}

// --- WaveTable and BossTable ---

WaveData Wave(std::vector<EnemySpawnData> lines, float hp, float gold, float time) {
    WaveData w;
    w.enemyWave = std::move(lines);
    // Init takes health, gold and time in that order. All three are floats, so swapped arguments
    // would compile without a word.
    w.Init(hp, gold, time);
    return w;
}

WaveTable TwoWaves() {
    WaveTable t;
    t.waveDatas.push_back(Wave({{EnemyType::Enemy1, 2.f, 1}}, 1.f, 1.f, 60.f));
    // Differs from the first wave in its lines and its time, so the tests can tell that new waves
    // are taken from the last one. Both factors are 1 in both waves, which makes the growth easy
    // to follow.
    t.waveDatas.push_back(Wave({{EnemyType::Enemy1, 1.5f, 1}, {EnemyType::Enemy3, 8.f, 2}}, 1.f, 1.f, 45.f));
    return t;
}

TEST(WaveTableAuthoring, FactorsCompoundAndRoundWhileLinesAndTimeAreCopied) {
    WaveTable t = TwoWaves();
    t.makeDataNumber = 3;
    t.makeDataHpMultiple = 1.15f;
    t.makeDataGoldMultiple = 1.5f;
    ASSERT_TRUE(t.MakeDatas());
    ASSERT_EQ(t.waveDatas.size(), 5u);
    // 1.15, then 1.15 x 1.15 = 1.3225 -> 1.32, then 1.32 x 1.15 = 1.518 -> 1.52.
    EXPECT_EQ(t.waveDatas[2].hpMultiplier, 1.15f);
    EXPECT_EQ(t.waveDatas[3].hpMultiplier, 1.32f);
    EXPECT_EQ(t.waveDatas[4].hpMultiplier, 1.52f);
    // 1.5 -> 2 (tie to even), 3, 4.5 -> 4 (tie to even).
    EXPECT_EQ(t.waveDatas[2].goldMultiplier, 2.f);
    // Grows from the rounded 2, not from 1.5: 2 x 1.5 = 3, whereas 1.5 x 1.5 = 2.25 would have
    // gone to 2. Gold factors keep no decimals, health factors keep two.
    EXPECT_EQ(t.waveDatas[3].goldMultiplier, 3.f);
    EXPECT_EQ(t.waveDatas[4].goldMultiplier, 4.f);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(t.waveDatas[i].enemyWave, t.waveDatas[1].enemyWave);
        EXPECT_EQ(t.waveDatas[i].timeLimit, 45.f);
    }
}

TEST(WaveTableAuthoring, AdditiveGrowthIsNotRounded) {
    WaveTable t = TwoWaves();
    t.makeDataNumber = 2;
    t.useAddStat = true;
    t.makeDataHpAdd = 0.125f;
    t.useAddGold = true;
    t.makeDataGoldAdd = 0.5f;
    ASSERT_TRUE(t.MakeDatas());
    // 1 + 0.125 = 1.125, then 1.25. Gold goes 1.5, then 2, and the 1.5 checked below would have
    // become 2 if sums were rounded.
    EXPECT_EQ(t.waveDatas[3].hpMultiplier, 1.25f);
    EXPECT_EQ(t.waveDatas[3].goldMultiplier, 2.f);
    EXPECT_EQ(t.waveDatas[2].goldMultiplier, 1.5f);
}

TEST(WaveTableAuthoring, RefusalsLeaveTheTableUnchanged) {
    WaveTable empty;
    empty.makeDataNumber = 2;
    EXPECT_FALSE(empty.MakeDatas());
    // Copying the last wave needs a wave to copy, just as growing does.
    EXPECT_FALSE(empty.MakeCopyOfLast());
    EXPECT_TRUE(empty.waveDatas.empty());

    WaveTable t = TwoWaves();
    t.makeDataNumber = 3;
    const WaveTable before = t;
    EXPECT_FALSE(t.DeleteDatas());
    EXPECT_EQ(t, before);
    t.makeDataNumber = 0;
    EXPECT_TRUE(t.MakeDatas());
    EXPECT_TRUE(t.DeleteDatas());
    // Compares the waves alone, because makeDataNumber has changed since before was taken and the
    // whole tables would differ.
    EXPECT_EQ(t.waveDatas, before.waveDatas);
    t.makeDataNumber = 2;
    EXPECT_TRUE(t.DeleteDatas());
    EXPECT_TRUE(t.waveDatas.empty());
}

TEST(WaveTableAuthoring, CopyOfLastIsEqualButIndependent) {
    WaveTable t = TwoWaves();
    ASSERT_TRUE(t.MakeCopyOfLast());
    ASSERT_EQ(t.waveDatas.size(), 3u);
    EXPECT_EQ(t.waveDatas[2], t.waveDatas[1]);

    // Changes a line inside the copy, then the list, then a factor. If the two waves shared their
    // lines, the first two changes would show in wave 1 as well.
    t.waveDatas[2].enemyWave[0].Number = 9;
    t.waveDatas[2].enemyWave.push_back({EnemyType::Enemy5, 3.f, 1});
    t.waveDatas[2].hpMultiplier = 7.f;
    EXPECT_EQ(t.waveDatas[1].enemyWave.size(), 2u);
    EXPECT_EQ(t.waveDatas[1].enemyWave[0].Number, 1);
    EXPECT_EQ(t.waveDatas[1].hpMultiplier, 1.f);
}

TEST(WaveDataRecord, CopySharesNothingAndInitSetsTheThreeValues) {
    WaveData source = Wave({{EnemyType::Enemy2, 3.f, 2}}, 1.5f, 2.f, 60.f);
    WaveData copy = source.Copy();
    EXPECT_EQ(copy, source);
    // The line is changed before the list is cleared, so the checks on source cover both the list
    // and the lines in it.
    copy.enemyWave[0].cycle = 1.f;
    copy.enemyWave.clear();
    EXPECT_EQ(source.EnemyWave().size(), 1u);
    EXPECT_EQ(source.EnemyWave()[0].cycle, 3.f);

    copy.Init(4.f, 5.f, 30.f);
    EXPECT_EQ(copy.HpMultiplier(), 4.f);
    EXPECT_EQ(copy.GoldMultiplier(), 5.f);
    EXPECT_EQ(copy.TimeLimit(), 30.f);
}

TEST(BossTableAuthoring, GeneratedRecordsZeroTheFactorsAndKeepTheLines) {
    BossTable t;
    t.waveDatas.push_back(Wave({{EnemyType::Boss1, 20.f, 1}}, 0.f, 0.f, 60.f));
    // Factors of 3 and 4 in the last record make the zeros below telling: had they been copied or
    // multiplied, they would not be 0. The time and the lines are still copied from here.
    t.waveDatas.push_back(Wave({{EnemyType::Boss2, 10.f, 1}, {EnemyType::Enemy2, 4.f, 3}}, 3.f, 4.f, 50.f));
    t.makeDataNumber = 2;
    ASSERT_TRUE(t.MakeDatas());
    ASSERT_EQ(t.waveDatas.size(), 4u);
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(t.waveDatas[i].hpMultiplier, 0.f);
        EXPECT_EQ(t.waveDatas[i].goldMultiplier, 0.f);
        EXPECT_EQ(t.waveDatas[i].timeLimit, 50.f);
        EXPECT_EQ(t.waveDatas[i].enemyWave, t.waveDatas[1].enemyWave);
    }
    // MakeCopyOfLast keeps the factors as they are.
    t.waveDatas[3].hpMultiplier = 2.f;
    // The factor was set to 2 just before, so a copy that zeroed it as MakeDatas does would be
    // noticed.
    ASSERT_TRUE(t.MakeCopyOfLast());
    EXPECT_EQ(t.waveDatas[4].hpMultiplier, 2.f);

    // One more than the five records held now: two written by hand, two generated and one copied.
    t.makeDataNumber = 6;
    EXPECT_FALSE(t.DeleteDatas());
    EXPECT_EQ(t.waveDatas.size(), 5u);

    BossTable empty;
    empty.makeDataNumber = 1;
    EXPECT_FALSE(empty.MakeDatas());
    EXPECT_FALSE(empty.MakeCopyOfLast());
}

}  // namespace
