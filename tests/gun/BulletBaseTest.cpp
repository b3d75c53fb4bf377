// Bullets at enemies: damage and its ricochet reduction, piercing and
// ricochets in sequence, knock-back, stun, bleeding, instant kills, and the
// fixed flight limit. The enemies stand far from the gunner so the gun
// never joins in.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Core/EventManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "host/physics/Collider.h"
#include "tests/gun/GunWorld.h"

namespace {

using Game::Ingame::Enemy::EnemyBase;
using Game::Ingame::Gun::BulletBase;
using Game::Ingame::Gun::BulletOption;
using gun_test::GunWorld;
using host::Vec3;

// Runs bullets through a real scene and checks what each contact does. The hit tests place enemies
// near x = 20, let them arrive with PassArrival, fire from x = 18 or 19 with GunWorld::Shoot and
// then step 1/60 s frames, usually through Fly. The listener added in SetUp appends to hits while
// Fly fills aliveAfterHit. Both lists grow over the whole test, so a second Fly adds to what the
// first one left. The parameterised suites derive from the same fixture and change one option or
// value per case.
constexpr float kFrame = 1.f / 60.f;
// Expected losses are measured from this number, so it has to equal the starting health in the
// enemy templates.
constexpr int kHealth = 1000;  // of the fixture enemies

// Both counts start equal, as for a bullet that has not bounced yet. Each bounce lowers
// RicochetCount: the zero-count test below reads -1 after one.
BulletOption Ricochet(int count, int penetrate = 0) {
    BulletOption o = BulletOption::New();
    o.AllowRecochet = true;
    o.RicochetCount = count;
    o.MaxRicochetCount = count;
    o.PenetrateCount = penetrate;
    return o;
}

class BulletBaseTest : public ::testing::Test {
protected:
    // A failed load ends SetUp here, before Events() reaches for a game manager that may not
    // exist, and googletest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(w.Errors().empty()) << w.Errors().front();
        // Keeps addresses only. A bullet's pointer may still be compared after the bullet is gone,
        // but not dereferenced.
        w.Events().OnBulletHitByEnemy->AddListener(
            [this](BulletBase& b, EnemyBase& e) { hits.emplace_back(&b, &e); });
    }

    EnemyBase& Enemy(Vec3 at, const std::string& tpl = "GunTestEnemy") { return w.SpawnEnemy(at, tpl); }

    // Flies a bullet frame by frame until it is gone or `maxFrames` pass.
    // After each frame with a hit, notes whether the bullet outlived it.
    void Fly(BulletBase& bullet, int maxFrames = 120) {
        // The reference turns false once the object is destroyed. The loop relies on that and does
        // not touch `bullet` itself after the first step. At speed 20, 120 frames cover 40 units,
        // so a bullet that never hits passes its 10-unit limit well before the loop gives up.
        host::ObjectRef ref(&bullet.Object());
        for (int f = 0; f < maxFrames && ref; ++f) {
            // Adds one entry per frame with a hit, not per hit. Two enemies struck in one frame
            // would leave aliveAfterHit shorter than hits, so keep enemies further apart than one
            // step (20 / 60 = 0.33 units).
            size_t before = hits.size();
            w.Step(kFrame);
            if (hits.size() != before) aliveAfterHit.push_back(static_cast<bool>(ref));
        }
    }

    // Keeps order and repeats, so comparing it with a list also proves that no enemy was hit
    // twice.
    std::vector<EnemyBase*> HitEnemies() const {
        std::vector<EnemyBase*> out;
        for (auto& h : hits) out.push_back(h.second);
        return out;
    }

    GunWorld w;
    std::vector<std::pair<BulletBase*, EnemyBase*>> hits;
    std::vector<bool> aliveAfterHit;
};

TEST_F(BulletBaseTest, FreshOptionsHitTheFirstEnemyOnceAndEnd) {
    EnemyBase& first = Enemy({20.f, 0.f});
    EnemyBase& behind = Enemy({21.5f, 0.f});
    w.PassArrival();
    // The shipped bullet, for its hit spark.
    BulletBase& bullet = w.Shoot({18.f, 0.f}, {25.f, 0.f}, BulletOption::New(), "Bullet");
    // Taken before the flight because the object is gone afterwards; it is only compared.
    BulletBase* shot = &bullet;
    Fly(bullet);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, shot);
    EXPECT_EQ(hits[0].second, &first);
    EXPECT_EQ(aliveAfterHit, std::vector<bool>{false});
    // With AttackDamage left as loaded, a hit costs one health.
    EXPECT_EQ(first.CurrentHealth, kHealth - 1);
    EXPECT_EQ(behind.CurrentHealth, kHealth);
    // The spark sits on the enemy's edge nearest the bullet.
    host::GameObject* spark = w.Scene().FindRoot("GunHit");
    ASSERT_NE(spark, nullptr);
    // The bullet comes from the left, so the nearest edge is at 20 - 0.32 = 19.68.
    EXPECT_NEAR(spark->Position().x, 20.f - 0.32f, 1e-3f);
    EXPECT_NEAR(spark->Position().y, 0.f, 1e-3f);
}

// The crate has a collider on the enemies' layer and lies in the flight path, so only its tag can
// make the bullet ignore it.
TEST_F(BulletBaseTest, AColliderNotTaggedEnemyIsPassedThrough) {
    host::GameObject& crate = w.Scene().CreateObject("Crate");
    crate.SetTag("Scenery");
    crate.SetLocalPosition({20.f, 0.f});
    auto& c = crate.AddComponent<host::Collider>();
    c.SetCircle(0.32f);
    c.SetLayer(host::LayerBit("Enemy"), host::LayerBit("Bullet"));
    EnemyBase& enemy = Enemy({22.f, 0.f});
    w.PassArrival();
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, BulletOption::New(), "Bullet"));

    EXPECT_EQ(HitEnemies(), std::vector<EnemyBase*>{&enemy});
    // The first spark made is the enemy's: none came at the crate.
    host::GameObject* spark = w.Scene().FindRoot("GunHit");
    ASSERT_NE(spark, nullptr);
    // A spark on the crate's edge would be at least 2 - 0.32 = 1.68 from the enemy and fail this.
    EXPECT_LE(host::Distance(spark->Position(), enemy.Object().Position()), 0.32f + 1e-4f);
}

// A count of n gives n + 1 hits, as the enemy that ends the bullet is hit too. enemiesHit must be
// 1 to 4: the test marks the last hit as fatal to the bullet and slices a row of four.
struct Piercing {
    int penetrateCount;
    size_t enemiesHit;
};

class BulletPiercingTest : public BulletBaseTest, public ::testing::WithParamInterface<Piercing> {};

TEST_P(BulletPiercingTest, PassesThroughAsManyEnemiesAsItsCountAndEndsAtTheNext) {
    std::vector<EnemyBase*> row;
    // The row stands at 20, 21.5, 23 and 24.5, all within 10 units of the start at 18. An enemy
    // left unhurt therefore shows that the count ended the bullet, not the flight limit.
    for (int i = 0; i < 4; ++i) row.push_back(&Enemy({20.f + 1.5f * static_cast<float>(i), 0.f}));
    w.PassArrival();
    BulletOption o = BulletOption::New();
    o.PenetrateCount = GetParam().penetrateCount;
    Fly(w.Shoot({18.f, 0.f}, {30.f, 0.f}, o));

    size_t n = GetParam().enemiesHit;
    EXPECT_EQ(HitEnemies(), std::vector<EnemyBase*>(row.begin(), row.begin() + static_cast<long>(n)));
    // For two hits this gives {true, false}: the bullet outlives each contact but the last.
    std::vector<bool> alive(n, true);
    alive.back() = false;
    EXPECT_EQ(aliveAfterHit, alive);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->CurrentHealth, i < n ? kHealth - 1 : kHealth) << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, BulletPiercingTest,
                         ::testing::Values(Piercing{0, 1}, Piercing{1, 2}, Piercing{2, 3}));

// The ricochet at `first` aims at `second` (its nearest other enemy); the
// bullet pierces `second` and ends in `third`, which lies on that line.
TEST_F(BulletBaseTest, RicochetThenPierceThenEnd) {
    EnemyBase& first = Enemy({20.f, 0.f});
    EnemyBase& second = Enemy({20.f, 3.f});
    // The bullet turns to the left of `first`, so its line to `second` leans right. From about x =
    // 19.65 at y = 0 through (20, 3) it reaches x = 20.35 at y = 6.
    EnemyBase& third = Enemy({20.35f, 6.f});
    w.PassArrival();
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, Ricochet(1, 1)));

    EXPECT_EQ(HitEnemies(), (std::vector<EnemyBase*>{&first, &second, &third}));
    // The ricochet is spent first and the pierce second; with both used up, the third contact ends
    // the bullet.
    EXPECT_EQ(aliveAfterHit, (std::vector<bool>{true, true, false}));
}

TEST_F(BulletBaseTest, ARicochetCountOfZeroStillRicochetsOnce) {
    EnemyBase& first = Enemy({20.f, 0.f});
    EnemyBase& next = Enemy({20.f, 3.f});
    w.PassArrival();
    BulletBase& bullet = w.Shoot({18.f, 0.f}, {25.f, 0.f}, Ricochet(0));
    // Read before the contact, to compare with the rotation after the bounce.
    host::Quat flight = bullet.Object().Rotation();
    // Stops in the frame of the hit, so the option and direction are read straight after the
    // bounce. Fly would carry on to the second enemy.
    for (int f = 0; f < 60 && hits.empty(); ++f) w.Step(kFrame);
    ASSERT_EQ(hits.size(), 1u);

    const BulletOption& o = bullet.Option();
    EXPECT_TRUE(o.IsRicochet);
    EXPECT_FALSE(o.AllowRecochet);
    // The bounce takes the count from 0 to -1 and clears AllowRecochet, which is why the next
    // contact ends the bullet.
    EXPECT_EQ(o.RicochetCount, -1);
    Vec3 toNext = (next.Object().Position() - bullet.Object().Position()).Normalized();
    EXPECT_GT(host::Dot(bullet.MoveDirection(), toNext), 0.999f);
    // At most one step, 0.33 units, may have been counted since the bounce. Without the reset, the
    // more than one unit flown to the first enemy would show here.
    EXPECT_LT(bullet.Displacement(), 20.f * kFrame + 1e-4f) << "a fresh 10 units after the ricochet";
    EXPECT_TRUE(host::SameRotation(bullet.Object().Rotation(), flight)) << "the sprite keeps its first heading";

    Fly(bullet);
    EXPECT_EQ(HitEnemies(), (std::vector<EnemyBase*>{&first, &next}));
    EXPECT_EQ(aliveAfterHit.back(), false);
}

// `second` is nearer to `third` than to `first`, so the second bounce goes on.
TEST_F(BulletBaseTest, DamageHalvesAfterOneRicochetAndQuartersAfterTwo) {
    // Eight halves twice without a fraction, so rounding plays no part in the 4 and 2 expected
    // below.
    w.Stat().AttackDamage = 8.f;
    EnemyBase& first = Enemy({20.f, 0.f});
    EnemyBase& second = Enemy({20.f, 3.f});
    // It is about 2.24 from `second`, against 3 back to `first`.
    EnemyBase& third = Enemy({21.f, 5.f});
    w.PassArrival();
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, Ricochet(2)));

    EXPECT_EQ(HitEnemies(), (std::vector<EnemyBase*>{&first, &second, &third}));
    EXPECT_EQ(kHealth - first.CurrentHealth, 8);
    EXPECT_EQ(kHealth - second.CurrentHealth, 4);
    EXPECT_EQ(kHealth - third.CurrentHealth, 2);
    EXPECT_EQ(aliveAfterHit.back(), false);
}

TEST_F(BulletBaseTest, ARicochetWithNoOtherEnemyLogsAndNeverGoesRightOrUp) {
    Enemy({20.f, 0.f});
    w.PassArrival();
    const float d = 0.70710677f;
    // These are the pairs of -1 or 0 for x and y, scaled to length one. The pair of zeros stays
    // zero, a bullet that stands still.
    const std::vector<Vec3> allowed = {{-d, -d, 0.f}, {-1.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, 0.f}};
    std::set<size_t> seen;
    // If the four outcomes are equally likely, the chance that 40 shots miss one is about 4 x
    // 0.75^40, or 4 in 100000.
    constexpr int kShots = 40;
    for (int i = 0; i < kShots; ++i) {
        size_t before = hits.size();
        BulletBase& bullet = w.Shoot({18.f, 0.f}, {25.f, 0.f}, Ricochet(1));
        for (int f = 0; f < 60 && hits.size() == before; ++f) w.Step(kFrame);
        ASSERT_EQ(hits.size(), before + 1) << "shot " << i;
        Vec3 dir = bullet.MoveDirection();
        // The list's size stands for "no match" and fails the assertion after the loop.
        size_t match = allowed.size();
        for (size_t k = 0; k < allowed.size(); ++k)
            if (host::Distance(dir, allowed[k]) < 1e-5f) match = k;
        ASSERT_LT(match, allowed.size()) << "direction " << dir.x << ", " << dir.y;
        seen.insert(match);
        // Removes the bullet before the next shot, so that a later hit can only come from the new
        // one. The step lets the removal take effect.
        bullet.Object().Destroy();
        w.Step(kFrame);
    }
    EXPECT_EQ(w.LogCount("Failed to Find Enemy"), kShots);
    EXPECT_EQ(seen.size(), allowed.size()) << "all four outcomes occur";
}

// KnockBackDistance is 10 in both cases: a direct hit pushes the enemy 1 unit, a ricocheted bullet
// half of that.
struct KnockBack {
    bool ricocheted;
    float distance;
};

class BulletKnockBackTest : public BulletBaseTest, public ::testing::WithParamInterface<KnockBack> {};

// A knock-back lasts 1 s and may overrun by one frame's step.
TEST_P(BulletKnockBackTest, PushesTheEnemyAlongTheFlightOnceAtATime) {
    EnemyBase& enemy = Enemy({20.f, 0.f});
    w.PassArrival();
    BulletOption o = BulletOption::New();
    o.KnockBackDistance = 10.f;
    // Set by hand, so the halved push is tested without a real bounce or a second enemy.
    o.IsRicochet = GetParam().ricocheted;
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(enemy.IsKnockbacked());

    // A second bullet during the push does not start another.
    w.Step(kFrame, 6);
    Fly(w.Shoot({19.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 2u);
    // 90 frames are 1.5 s, enough for the 1 s push to end. A push started by the second bullet
    // would show as extra distance.
    w.Step(kFrame, 90);
    EXPECT_FALSE(enemy.IsKnockbacked());
    EXPECT_NEAR(enemy.Object().Position().x - 20.f, GetParam().distance, GetParam().distance * kFrame + 1e-3f);
    EXPECT_NEAR(enemy.Object().Position().y, 0.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Flights, BulletKnockBackTest,
                         ::testing::Values(KnockBack{false, 1.f}, KnockBack{true, 0.5f}));

struct InstantKill {
    const char* enemyTemplate;
    float chance;
    bool dies;
    int healthLost;
};

class BulletInstantKillTest : public BulletBaseTest, public ::testing::WithParamInterface<InstantKill> {};

TEST_P(BulletInstantKillTest, KillsOrdinaryEnemiesOutrightAndSparesBosses) {
    EnemyBase& enemy = Enemy({20.f, 0.f}, GetParam().enemyTemplate);
    w.PassArrival();
    BulletOption o = BulletOption::New();
    // Read as a percentage: 100 always succeeds and 0 never does. At 0 the contact is an ordinary
    // hit for one health.
    o.InstantKillChanceForRichochet = GetParam().chance;
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(enemy.IsDead(), GetParam().dies);
    EXPECT_EQ(kHealth - enemy.CurrentHealth, GetParam().healthLost);
}

// A boss whose roll succeeds takes no damage at all from that contact.
INSTANTIATE_TEST_SUITE_P(Chances, BulletInstantKillTest,
                         ::testing::Values(InstantKill{"GunTestEnemy", 100.f, true, kHealth},
                                           InstantKill{"GunTestBoss", 100.f, false, 0},
                                           InstantKill{"GunTestEnemy", 0.f, false, 1}));

struct Stun {
    bool allowStun;
    bool stunned;
};

class BulletStunTest : public BulletBaseTest, public ::testing::WithParamInterface<Stun> {};

TEST_P(BulletStunTest, StunsOnlyWhenAllowed) {
    EnemyBase& enemy = Enemy({20.f, 0.f});
    w.PassArrival();
    BulletOption o = BulletOption::New();
    o.AllowStun = GetParam().allowStun;
    // A certain roll, so AllowStun alone decides the result.
    o.StunChance = 100;
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(enemy.IsStunned(), GetParam().stunned);
}

INSTANTIATE_TEST_SUITE_P(Flags, BulletStunTest, ::testing::Values(Stun{true, true}, Stun{false, false}));

// Hit 3, bleeding 3 x 2 = 6 a tick for three ticks; the second bullet only hits.
TEST_F(BulletBaseTest, ASecondBleedingBulletAddsNoBleeding) {
    w.Stat().AttackDamage = 3.f;
    EnemyBase& enemy = Enemy({20.f, 0.f});
    w.PassArrival();
    BulletOption o = BulletOption::New();
    o.BleedingDamageRatio = 2;
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    // The first tick has already come when Fly returns, so hit and tick are both counted.
    EXPECT_EQ(kHealth - enemy.CurrentHealth, 3 + 6);
    EXPECT_TRUE(enemy.IsDotDamage);
    // A third of a second later the bleeding still runs, so the second bullet meets an enemy that
    // is already bleeding.
    w.Step(kFrame, 20);
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 2u);
    w.Step(kFrame, 240);
    // 24 in all: two hits of 3 and one bleeding of 18. A second bleeding would raise it.
    EXPECT_EQ(kHealth - enemy.CurrentHealth, 3 + 3 + 3 * 6);
    EXPECT_FALSE(enemy.IsDotDamage);
}

// 2e9 a hit fits an int; twice that for the bleeding does not and must hold at
// the largest int, which kills at the first tick.
TEST_F(BulletBaseTest, BleedingDamageBeyondTheIntRangeSaturates) {
    w.Stat().AttackDamage = 2e9f;
    EnemyBase& enemy = Enemy({20.f, 0.f});
    w.PassArrival();
    // Raised so that the enemy survives the hit itself, with 147483647 left for the bleeding to
    // take.
    enemy.CurrentHealth = INT_MAX;
    BulletOption o = BulletOption::New();
    o.BleedingDamageRatio = 2;
    Fly(w.Shoot({18.f, 0.f}, {25.f, 0.f}, o));
    ASSERT_EQ(hits.size(), 1u);
    // Comes to -2000000000: health is not held at zero, so the exact size of the tick can be read
    // from it.
    EXPECT_EQ(enemy.CurrentHealth, (INT_MAX - 2000000000) - INT_MAX);
    EXPECT_TRUE(enemy.IsDead());
}

struct Flight {
    Vec3 dest;
    float xAfterTenFrames;
};

class BulletFlightTest : public BulletBaseTest, public ::testing::WithParamInterface<Flight> {};

// Speed 20 at 0.05 s a frame: exactly 10 units after ten frames, which is not
// beyond the limit; the eleventh frame passes it. A bullet aimed at its own
// place stands still and counts its travel all the same.
TEST_P(BulletFlightTest, EndsInTheFrameItsTravelFirstExceedsTenUnits) {
    // Shoot passes 5 to Init, yet the flight ends only past 10, so the limit does not follow that
    // value.
    BulletBase& bullet = w.Shoot({18.f, 0.f}, GetParam().dest, BulletOption::New());
    host::ObjectRef ref(&bullet.Object());
    w.Step(0.05f, 10);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(bullet.Object().Position().x, GetParam().xAfterTenFrames, 1e-4f);
    w.Step(0.05f);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Aims, BulletFlightTest,
                         ::testing::Values(Flight{{25.f, 0.f}, 28.f}, Flight{{18.f, 0.f}, 18.f}));

struct SpeedFactor {
    float multiplier;
    int speed;
};

class BulletSpeedTest : public BulletBaseTest, public ::testing::WithParamInterface<SpeedFactor> {};

// The base speed is 20. A factor of 0.79 gives 15.8, cut to 15, and 1e30 is held at INT_MAX
// instead of overflowing the conversion to int.
TEST_P(BulletSpeedTest, SpeedMultiplierTruncatesAndSaturates) {
    BulletBase& bullet = w.Shoot({18.f, 0.f}, {25.f, 0.f}, BulletOption::New());
    bullet.SetSpeedMultiplier(GetParam().multiplier);
    EXPECT_EQ(bullet.MoveSpeed(), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Factors, BulletSpeedTest,
                         ::testing::Values(SpeedFactor{1.5f, 30}, SpeedFactor{0.79f, 15},
                                           SpeedFactor{1e30f, INT_MAX}));

}  // namespace
