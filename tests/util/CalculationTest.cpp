// The damage of one hit from the live stats: the critical roll, the ricochet
// reduction, truncation, and damage beyond the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/Util/Calculation.h"
#include "tests/gun/GunWorld.h"

namespace {

using Game::Ingame::Gun::BulletOption;
using Game::Util::Calculation;
using gun_test::GunWorld;

struct DamageCase {
    const char* name;
    float attack;
    float critChance;
    float critBonus;
    bool canCritical;
    bool ricochet;
    int ricochetCount;
    int maxRicochetCount;
    int damage;
    bool critical;
};

class CalculationDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override { ASSERT_TRUE(w.Errors().empty()) << w.Errors().front(); }
    GunWorld w;
};

// Every case is fixed whatever the roll, so each runs over many rolls.
TEST_P(CalculationDamageTest, DamageAndCriticalRoll) {
    const DamageCase& c = GetParam();
    auto& stat = w.Stat();
    stat.AttackDamage = c.attack;
    stat.CriticalChance = c.critChance;
    stat.CriticalDamageMultiplier = c.critBonus;
    BulletOption o = BulletOption::New();
    o.IsRicochet = c.ricochet;
    o.RicochetCount = c.ricochetCount;
    o.MaxRicochetCount = c.maxRicochetCount;
    for (int i = 0; i < 50; ++i) {
        bool critical = !c.critical;
        EXPECT_EQ(Calculation::AttackDamage(o, c.canCritical, critical), c.damage);
        EXPECT_EQ(critical, c.critical);
        EXPECT_EQ(Calculation::AttackDamage(o, c.canCritical), c.damage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationDamageTest,
    ::testing::Values(DamageCase{"NeverCritical", 10.f, 0.f, 50.f, true, false, 0, 0, 10, false},
                      DamageCase{"AlwaysCritical", 10.f, 100.f, 50.f, true, false, 0, 0, 15, true},
                      DamageCase{"CriticalNotAllowedYetReported", 10.f, 100.f, 50.f, false, false, 0, 0, 10, true},
                      DamageCase{"OneBounceHalves", 10.f, 0.f, 1.f, true, true, 2, 3, 5, false},
                      DamageCase{"TwoBouncesQuarterTruncated", 10.f, 0.f, 1.f, true, true, 1, 3, 2, false},
                      DamageCase{"NoBounceThreeQuartersTruncated", 10.f, 0.f, 1.f, true, true, 3, 3, 7, false},
                      DamageCase{"NotRicochetedIgnoresCounts", 10.f, 0.f, 1.f, true, false, 1, 3, 10, false},
                      DamageCase{"HalfOfOneIsNothing", 1.f, 0.f, 1.f, true, true, 2, 3, 0, false},
                      DamageCase{"QuarterOfOneIsNothing", 1.f, 0.f, 1.f, true, true, 0, 3, 0, false},
                      DamageCase{"BeyondIntRangeSaturates", 1e10f, 0.f, 1.f, true, false, 0, 0, INT_MAX, false},
                      DamageCase{"CriticalPastIntRangeSaturates", 2e9f, 100.f, 50.f, true, false, 0, 0, INT_MAX,
                                 true},
                      DamageCase{"InfiniteSaturates", INFINITY, 0.f, 1.f, true, false, 0, 0, INT_MAX, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

class CalculationRollTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.Errors().empty()) << w.Errors().front(); }
    // The roll the next call will draw: a copy of the shared source, drawn ahead.
    int NextRoll() {
        host::Random ahead = w.Scene().Rand();
        return ahead.Range(1, 101);
    }
    GunWorld w;
};

// The comparison is with whole rolls: 30.5 is critical up to 30, not at 31.
TEST_F(CalculationRollTest, AFractionalChanceIsCriticalForRollsUpToItsWholePart) {
    w.Stat().AttackDamage = 10.f;
    w.Stat().CriticalChance = 30.5f;
    w.Stat().CriticalDamageMultiplier = 100.f;
    bool saw30 = false, saw31 = false;
    for (int i = 0; i < 5000 && !(saw30 && saw31); ++i) {
        int r = NextRoll();
        bool critical = false;
        int damage = Calculation::AttackDamage(BulletOption::New(), true, critical);
        ASSERT_EQ(critical, r <= 30) << "roll " << r;
        ASSERT_EQ(damage, critical ? 20 : 10);
        saw30 = saw30 || r == 30;
        saw31 = saw31 || r == 31;
    }
    EXPECT_TRUE(saw30 && saw31);
}

// The damage roll shares the scene's sequence with every other random choice:
// one draw per call, also for a hit that may not be critical.
TEST_F(CalculationRollTest, EveryCallDrawsOnceFromTheSharedSource) {
    for (bool canCritical : {true, false}) {
        host::Random expected = w.Scene().Rand();
        expected.Range(1, 101);
        Calculation::AttackDamage(BulletOption::New(), canCritical);
        EXPECT_EQ(w.Scene().Rand().NextU64(), expected.NextU64()) << "canCritical " << canCritical;
    }
}

}  // namespace
