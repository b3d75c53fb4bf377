// The lookups of DataManager, with their answers at and beyond the ends of
// the tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "host/system/Log.h"

namespace {

using namespace Game::Data;
using Game::DataManager;

// Builds a wave from its spawn lines with the two factors the tests vary; the 60 is the same for
// all waves and no expected value here depends on it.
WaveData Wave(std::vector<EnemySpawnData> lines, float hp, float gold) {
    WaveData w;
    w.enemyWave = std::move(lines);
    w.Init(hp, gold, 60.f);
    return w;
}

// The template gets only a name, which is how the tests tell which row a lookup found.
EnemyData Enemy(EnemyType type, const char* templateName) {
    EnemyData e;
    e.Type = type;
    e.EnemyTemplate.SetName(templateName);
    return e;
}

// The texts are derived from the name, so that expected answers can be read off the table: "Stun"
// gives "unlock Stun" and "Pierce" gives "ui/Pierce.png".
PerkData Perk(PerkType type, const char* name, bool unlocked, std::vector<PerkLevelData> levels) {
    PerkData p;
    p.type = type;
    p.perkName = name;
    p.lockedText = std::string("unlock ") + name;
    p.perkSprite = std::string("ui/") + name + ".png";
    p.perkScriptName = NameOf(type);
    p.perkLevels = std::move(levels);
    p.isUnlocked = unlocked;
    return p;
}

// Ten rows, level i at row i - 1: Stat 10, 11, ..., 19 and NeedGold 100, 110, ..., 190.
StatTable TenRows(StatType type, bool hasEnd) {
    // The rows are labelled 0 to 9 while levels are asked for from 1, so the highest label is 9
    // although there are ten rows.
    StatTable t;
    t.type = type;
    t.statName = NameOf(type);
    t.statUI = "ui/" + NameOf(type) + ".png";
    for (int i = 0; i < 10; ++i) t.statDatas.push_back({i, 10.f + i, 100.f + 10.f * i});
    t.statAdd = 2.f;
    t.goldMultiplier = 1.1f;
    t.hasEnd = hasEnd;
    return t;
}

// Fills a fresh set of small tables for each test. DataManager is given a pointer to tables_, so a
// test can change a row after SetUp and the next lookup sees it.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second Pistol row, like the rows named Shadowed further down, repeats a key on
        // purpose: a lookup that took the last match would return the wrong name.
        GunData pistol{GunType::Pistol, {}}, shotgun{GunType::ShotGun, {}}, second{GunType::Pistol, {}};
        pistol.Gun.SetName("Pistol");
        shotgun.Gun.SetName("ShotGun");
        second.Gun.SetName("SecondPistol");
        tables_.gunTable.gunData = {pistol, shotgun, second};
        BulletData bullet{BulletType::Pistol, {}};
        bullet.Bullet.SetName("Bullet");
        tables_.bulletTable.bulletData = {bullet};
        tables_.enemyTable.enemyDatas = {Enemy(EnemyType::Enemy1, "Enemy1"),
                                         Enemy(EnemyType::Enemy2, "Enemy2"), Enemy(EnemyType::Boss1, "Boss1"),
                                         Enemy(EnemyType::Enemy1, "Shadowed")};
        coins_ = {{EnemyType::Enemy1, 5}, {EnemyType::Enemy2, 20}, {EnemyType::Boss1, 100}};

        // 30 waves; the last has coin factor 4, and wave 7 is the 70-coin wave.
        for (int i = 0; i < 30; ++i)
            tables_.waveTable.waveDatas.push_back(
                Wave({{EnemyType::Enemy1, 2.f, 1}}, 1.f + 0.1f * static_cast<float>(i), i == 29 ? 4.f : 1.f));
        // Wave 7 has two lines with different amounts and a factor of 2, so that a sum which
        // skipped a line, an amount or the factor would miss 70.
        tables_.waveTable.waveDatas[7] =
            Wave({{EnemyType::Enemy1, 2.f, 3}, {EnemyType::Enemy2, 5.f, 1}}, 1.f, 2.f);
        tables_.waveTable.endGoldMultiplier = 1.1f;
        tables_.waveTable.endHPMultiplier = 1.08f;

        for (EnemyType boss : {EnemyType::Boss1, EnemyType::Boss2, EnemyType::Boss3})
            tables_.bossTable.waveDatas.push_back(Wave({{boss, 10.f, 1}}, 0.f, 0.f));

        std::vector<PerkLevelData> five;
        // Level n costs 2n gems and has the variable 10n, so a wrong row shows at once in either
        // number. Index 1 below is therefore level 2, the one that unlocks Electric.
        for (int level = 1; level <= 5; ++level) five.push_back({level, level * 2, level * 10, {}});
        five[1].UnlockPerks = {PerkType::Electric};
        tables_.perkTable.perkDatas = {
            Perk(PerkType::Dobitan, "Ricochet", true, five),
            Perk(PerkType::Electric, "Chain", false, {{1, 3, 15, {}}, {2, 4, 20, {}}}),
            Perk(PerkType::Penetrate, "Pierce", true, {{1, 1, 1, {}}}),
            Perk(PerkType::Stun, "Stun", false, {{1, 2, 5, {}}}),
            Perk(PerkType::Dobitan, "Shadowed", true, {{7, 9, 9, {}}}),
        };

        tables_.statTables = {TenRows(StatType::AttackLevel, false), TenRows(StatType::RangeLevel, true),
                              TenRows(StatType::FireDelayLevel, false),
                              TenRows(StatType::CriticalChanceLevel, true),
                              TenRows(StatType::CriticalDamageLevel, false)};

        data_.SetTables(&tables_);
        // The worth of an enemy comes from this hook and not from the tables. at() throws for a
        // type without an entry, so a wave whose coins are asked for may hold only the three types
        // in coins_.
        data_.enemyCoin = [this](const EnemyData& e) { return coins_.at(e.Type); };
    }

    // Gives the table itself and not a copy, so that tests can write to its rows; a missing type
    // throws instead of returning a dangling reference.
    StatTable& StatOf(StatType type) {
        for (StatTable& t : tables_.statTables)
            if (t.type == type) return t;
        throw std::runtime_error("missing stat");
    }

    GameTables tables_;
    std::map<EnemyType, int> coins_;
    DataManager data_;
};

TEST_F(DataManagerTest, InitWritesItsLogLine) {
    host::Log log;
    data_.Init(log);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Init Data Manager"});
}

TEST_F(DataManagerTest, PlainLookupsFindTheFirstRowWithTheKey) {
    // Checked with ASSERT because the next line dereferences the result.
    ASSERT_NE(data_.FindGunOf(GunType::Pistol), nullptr);
    EXPECT_EQ(data_.FindGunOf(GunType::Pistol)->Name(), "Pistol");
    EXPECT_EQ(data_.FindGunOf(GunType::ShotGun)->Name(), "ShotGun");
    EXPECT_EQ(data_.FindGunOf(GunType::None), nullptr);
    EXPECT_EQ(data_.FindBulletOf(BulletType::Pistol)->Name(), "Bullet");
    EXPECT_EQ(data_.FindEnemyOf(EnemyType::Enemy1)->Name(), "Enemy1");
    EXPECT_EQ(data_.FindEnemyOf(EnemyType::Boss1)->Name(), "Boss1");
    EXPECT_EQ(data_.FindEnemyOf(EnemyType::Enemy5), nullptr);

    // The stored objects themselves, not copies.
    EXPECT_EQ(data_.FindPerkOf(PerkType::Dobitan), &tables_.perkTable.perkDatas[0]);
    // The addresses are compared, so returning an equal copy of the list would fail.
    EXPECT_EQ(&data_.GetWaveTable(), &tables_.waveTable.waveDatas);
    EXPECT_EQ(&data_.GetStatTableOf(), &tables_.statTables);
    EXPECT_EQ(data_.GetWaveEndHPMulti(), 1.08f);

    EXPECT_EQ(data_.GetNameOf(PerkType::Electric), "Chain");
    EXPECT_EQ(data_.GetLockedTextOf(PerkType::Stun), "unlock Stun");
    EXPECT_EQ(data_.FindPerkSpriteOf(PerkType::Penetrate), "ui/Pierce.png");
    EXPECT_EQ(data_.FindMaxLevelOf(PerkType::Dobitan), 5);  // the first Dobitan row, not the shadowed one
    EXPECT_EQ(data_.GetNameOf(StatType::RangeLevel), "RangeLevel");
    EXPECT_EQ(data_.GetSpriteOfStat(StatType::FireDelayLevel), "ui/FireDelayLevel.png");
    EXPECT_EQ(data_.FindMaxLevelOf(StatType::AttackLevel), 9);  // the last row's label
}

TEST_F(DataManagerTest, GoldFactorWithinAndBeyondTheWaveList) {
    EXPECT_EQ(data_.GetCurrentGoldMulti(0), 1.0);
    EXPECT_EQ(data_.GetCurrentGoldMulti(7), 2.0);
    EXPECT_EQ(data_.GetCurrentGoldMulti(29), 4.0);
    // Single precision, widened at the end: 4 x 1.1f is 4.4f, not the double 4.4.
    EXPECT_EQ(data_.GetCurrentGoldMulti(30), static_cast<double>(4.f * 1.1f));
    EXPECT_NE(data_.GetCurrentGoldMulti(30), 4.0 * 1.1);
    // The last index is 29, so index 32 lies three steps beyond it and the factor is 4 x 1.1^3 =
    // 5.324. Index 30 lies one step beyond and grows once.
    const float cubed = 4.f * std::pow(1.1f, 3.f);
    EXPECT_EQ(data_.GetCurrentGoldMulti(32), static_cast<double>(cubed));
    EXPECT_NEAR(data_.GetCurrentGoldMulti(32), 5.324, 1e-5);
}

TEST_F(DataManagerTest, WaveCoinSumsOneSpawnOfEveryLineTimesTheFactor) {
    // (5 x 3 + 20 x 1) x 2.
    EXPECT_EQ(data_.GetWaveCoin(7), 70.0);
    // One enemy worth 5 with factor 1 gives 5; the last wave has the same line with factor 4 and
    // gives 20.
    EXPECT_EQ(data_.GetWaveCoin(0), 5.0);
    EXPECT_EQ(data_.GetWaveCoin(29), 20.0);
    // Beyond the list: the last record's lines with the grown factor.
    EXPECT_EQ(data_.GetWaveCoin(32), 5.0 * static_cast<double>(4.f * std::pow(1.1f, 3.f)));
    // Without the owner's coin hook every enemy is worth nothing.
    data_.enemyCoin = nullptr;
    EXPECT_EQ(data_.GetWaveCoin(7), 0.0);
}

TEST_F(DataManagerTest, BossRecordByShownWaveNumber) {
    const auto& bosses = tables_.bossTable.waveDatas;
    struct Case {
        int wave;
        std::size_t record;
    };
    // Each ten waves move on by one record: wave 29 gives 29 / 10 - 1 = 1 in whole numbers. Wave
    // 40 would give 3, past the three records, so it stays at the last one, 2.
    const Case cases[] = {{10, 0}, {19, 0}, {20, 1}, {29, 1}, {30, 2}, {39, 2}, {40, 2}, {90, 2}, {1000, 2}};
    for (const Case& c : cases) EXPECT_EQ(data_.GetBossWaveOf(c.wave), &bosses[c.record]) << c.wave;
}

TEST_F(DataManagerTest, UnlockedAndLockedPerksPartitionTheTableInOrder) {
    // The lists keep every row, so Dobitan appears twice here although the lookups by key stop at
    // its first row.
    const std::vector<PerkType> unlocked = {PerkType::Dobitan, PerkType::Penetrate, PerkType::Dobitan};
    const std::vector<PerkType> locked = {PerkType::Electric, PerkType::Stun};
    auto first = data_.GetUnlockedPerks();
    EXPECT_EQ(first, unlocked);
    EXPECT_EQ(data_.GetLockedPerks(), locked);
    // Changing the returned lists must leave the tables as they are; the same questions are asked
    // again below.
    first.clear();
    auto lockedCopy = data_.GetLockedPerks();
    lockedCopy.push_back(PerkType::InstantDeath);
    EXPECT_EQ(data_.GetUnlockedPerks(), unlocked);
    EXPECT_EQ(data_.GetLockedPerks(), locked);
}

TEST_F(DataManagerTest, PerkCostsLevelsAndVariablesAtAndBeyondTheLastLevel) {
    const PerkType t = PerkType::Dobitan;  // five levels: gems 2, 4, ..., 10; variables 10, 20, ..., 50
    struct Case {
        int level;
        int cost;
        bool max;
        int current;
    };
    // The cost belongs to the next level and the variable to the level already reached. At level 4
    // the cost is that of level 5, 10 gems, while the variable is still 40. At level 5 nothing is
    // left to buy, so the cost is 0 and the level counts as the highest.
    const Case cases[] = {
        {0, 2, false, 0},
        {1, 4, false, 10},
        {4, 10, false, 40},
        {5, 0, true, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data_.FindPerkCostAtLevel(t, c.level), c.cost) << c.level;
        EXPECT_EQ(data_.IsPerkLevelMaxAt(t, c.level), c.max) << c.level;
        EXPECT_EQ(data_.FindCurrentPerkVariableAtLevel(t, c.level), c.current) << c.level;
    }
    EXPECT_EQ(data_.FindCurrentPerkVariableOf(t, 0), 0);
    EXPECT_EQ(data_.FindCurrentPerkVariableOf(t, 1), 10);
    EXPECT_EQ(data_.FindCurrentPerkVariableOf(t, 5), 50);
    // Level 0 gives 0 because nothing is bought yet; a level beyond the last gives -1, which can't
    // be mistaken for that.
    EXPECT_EQ(data_.FindCurrentPerkVariableOf(t, 6), -1);
    EXPECT_EQ(data_.FindPerkCostOf(t, 0), 2);
    EXPECT_EQ(data_.FindPerkCostOf(t, 4), 10);
    EXPECT_EQ(data_.FindPerkCostOf(PerkType::Electric, 1), 4);
}

// Stands in for a perk object: answers with the perk's level and notes what it was asked.
class EchoPerk : public host::ComponentOf<EchoPerk, Game::Ingame::Perk::PerkBase> {
public:
    static constexpr std::string_view kTypeName = "EchoPerk";
    void PerkEffect() override {}
    std::string PerkDescription(int level) const override {
        asked.push_back(level);
        return "Ricochet " + std::to_string(level);
    }
    PerkType Type() const override { return PerkType::Dobitan; }
    // Mutable because PerkDescription is const and still has to note the level.
    mutable std::vector<int> asked;
};

TEST_F(DataManagerTest, PerkTextAsksThePerkObjectWithinItsLevels) {
    // No perk object for the record and no scene to find one in: no text.
    EXPECT_EQ(data_.FindPerkTextOf(PerkType::Dobitan, 1), "");

    EchoPerk perkObject;
    tables_.perkTable.perkDatas[0].perkScript = &perkObject;
    EXPECT_EQ(data_.FindPerkTextOf(PerkType::Dobitan, 0), "Ricochet 0");
    EXPECT_EQ(data_.FindPerkTextOf(PerkType::Dobitan, 5), "Ricochet 5");
    EXPECT_EQ(data_.FindPerkTextOf(PerkType::Dobitan, 6), "");
    EXPECT_EQ(data_.FindPerkTextOf(PerkType::Dobitan, -1), "");
    // Levels 6 and -1 were answered with an empty text without asking the perk, so the list holds
    // only the two valid ones.
    EXPECT_EQ(perkObject.asked, (std::vector<int>{0, 5}));
}

TEST_F(DataManagerTest, StatWithoutEndGrowsBeyondTheList) {
    const StatType t = StatType::AttackLevel;  // 10 rows, last Stat 19, last NeedGold 190, statAdd 2, x1.1
    EXPECT_EQ(data_.GetStatOf(t, 1), 10.f);
    EXPECT_EQ(data_.GetStatOf(t, 9), 18.f);  // row 8
    // Levels up to 9 read row level - 1, but level 10 already counts as one step past the list: 19
    // + 2 x 1 = 21. Level 12 is three steps on: 19 + 2 x 3 = 25. The price takes the same steps by
    // multiplying, so level 12 costs 190 x 1.1^3.
    EXPECT_EQ(data_.GetStatOf(t, 10), 21.f);
    EXPECT_EQ(data_.GetStatOf(t, 12), 25.f);
    EXPECT_EQ(data_.GetCoinOfStat(t, 9), 180.f);
    EXPECT_EQ(data_.GetCoinOfStat(t, 10), 190.f * std::pow(1.1f, 1.f));
    EXPECT_EQ(data_.GetCoinOfStat(t, 12), 190.f * std::pow(1.1f, 3.f));
    EXPECT_EQ(data_.GetStatTextOf(t, 10), "MAX");
    EXPECT_EQ(data_.GetStatTextOf(t, 11), "MAX");
    // Without an end no level is the highest, even where the text reads MAX: the text goes by the
    // number of rows, this answer by hasEnd.
    EXPECT_FALSE(data_.CheckStatMaxLevelAt(t, 10));
    EXPECT_FALSE(data_.CheckStatMaxLevelAt(t, 50));
}

TEST_F(DataManagerTest, StatWithEndStopsAtTheLastRow) {
    const StatType t = StatType::RangeLevel;
    EXPECT_EQ(data_.GetStatOf(t, 9), 18.f);
    // With an end, level 10 reads the last row as it is, and higher levels stay there: 19 for the
    // stat and 190 for the price, with no growth.
    EXPECT_EQ(data_.GetStatOf(t, 10), 19.f);
    EXPECT_EQ(data_.GetStatOf(t, 50), 19.f);
    EXPECT_EQ(data_.GetCoinOfStat(t, 10), 190.f);
    EXPECT_EQ(data_.GetCoinOfStat(t, 50), 190.f);
    EXPECT_FALSE(data_.CheckStatMaxLevelAt(t, 9));
    EXPECT_TRUE(data_.CheckStatMaxLevelAt(t, 10));
    EXPECT_TRUE(data_.CheckStatMaxLevelAt(t, 11));
    EXPECT_EQ(data_.GetStatTextOf(t, 10), "MAX");
}

TEST_F(DataManagerTest, StatTextFormatsByType) {
    struct Case {
        StatType type;
        float value;
        const char* text;
    };
    // Attack is cut toward zero, so -3.7 gives -3 where rounding down would give -4. Range and
    // fire delay have three decimals. The critical stats have one decimal and a percent sign, and
    // the value is already in percent: 12.5 is not multiplied by 100.
    const Case cases[] = {
        {StatType::AttackLevel, 12.9f, "12"},
        {StatType::AttackLevel, 7.f, "7"},
        {StatType::AttackLevel, -3.7f, "-3"},
        {StatType::RangeLevel, 3.f, "3.000"},
        {StatType::RangeLevel, 1.155f, "1.155"},
        {StatType::FireDelayLevel, 2.5f, "2.500"},
        {StatType::CriticalChanceLevel, 12.5f, "12.5%"},
        {StatType::CriticalChanceLevel, 0.f, "0.0%"},
        {StatType::CriticalDamageLevel, 50.f, "50.0%"},
    };
    for (const Case& c : cases) {
        // Row 2 is the one that level 3 reads.
        StatOf(c.type).statDatas[2].Stat = c.value;
        EXPECT_EQ(data_.GetStatTextOf(c.type, 3), c.text) << NameOf(c.type) << " " << c.value;
    }
    // A StatType value without a member has no text.
    StatTable odd = TenRows(static_cast<StatType>(4), false);
    // The table for the odd type is really there and has ten rows, so the empty text comes from
    // the formatting and not from a failed lookup.
    tables_.statTables.push_back(odd);
    EXPECT_EQ(data_.GetStatTextOf(static_cast<StatType>(4), 3), "");
}

// Changes only the decimal point of the classic locale, so the test needs no installed language.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(DataManagerTest, DecimalTextsUseAPointWhateverTheLocale) {
    StatOf(StatType::RangeLevel).statDatas[0].Stat = 3.5f;
    StatOf(StatType::CriticalChanceLevel).statDatas[0].Stat = 12.5f;
    // Level 1 reads row 0, which was set above to values with a fraction; whole numbers would
    // still show a wrong separator, but these show the digits behind it too.
    auto expectPoints = [&](const char* under) {
        EXPECT_EQ(data_.GetStatTextOf(StatType::RangeLevel, 1), "3.500") << under;
        EXPECT_EQ(data_.GetStatTextOf(StatType::CriticalChanceLevel, 1), "12.5%") << under;
    };

    // A global C++ locale with a decimal comma, as streams would pick up.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // This locale has no name, so making it global leaves the C locale alone; that is why printf's
    // side needs the separate check below.
    expectPoints("a C++ locale with a decimal comma");
    std::locale::global(previous);

    // The C locale, as printf would pick up, where such a locale is installed.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            // The first installed locale is enough. Where none of the four is installed, this half
            // checks nothing. LC_NUMERIC is put back to "C" so that later tests format as before.
            expectPoints(name);
            std::setlocale(LC_NUMERIC, "C");
            break;
        }
}

TEST(DataManagerWithoutTables, AnswersHarmlesslyBeforeTablesAreSet) {
    // SetTables is not called, so each lookup must fall back: null for pointers, empty for lists
    // and texts, 0 for amounts and -1 for the perk variable. A perk without tables counts as being
    // at its highest level, with cost 0, just as a fully bought one does; a stat does not.
    DataManager data;
    EXPECT_EQ(data.FindGunOf(GunType::Pistol), nullptr);
    EXPECT_TRUE(data.GetWaveTable().empty());
    EXPECT_TRUE(data.GetStatTableOf().empty());
    EXPECT_EQ(data.GetBossWaveOf(10), nullptr);
    EXPECT_EQ(data.GetCurrentGoldMulti(3), 0.0);
    EXPECT_EQ(data.GetWaveCoin(3), 0.0);
    EXPECT_TRUE(data.GetUnlockedPerks().empty());
    EXPECT_EQ(data.FindPerkCostAtLevel(PerkType::Stun, 0), 0);
    EXPECT_TRUE(data.IsPerkLevelMaxAt(PerkType::Stun, 0));
    EXPECT_EQ(data.FindCurrentPerkVariableOf(PerkType::Stun, 1), -1);
    EXPECT_EQ(data.GetStatOf(StatType::AttackLevel, 1), 0.f);
    EXPECT_EQ(data.GetStatTextOf(StatType::AttackLevel, 1), "");
    EXPECT_FALSE(data.CheckStatMaxLevelAt(StatType::RangeLevel, 5));
}

}  // namespace
