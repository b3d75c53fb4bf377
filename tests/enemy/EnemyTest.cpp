// One enemy's life: arrival, hits, bleeding, instant death, facing, death paths.
#include <gtest/gtest.h>

#include <limits>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/physics/Collider.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::DamageType;
using Game::Data::EnemyType;
using Game::Ingame::Enemy::BasicEnemy;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;
using namespace testing_support;

// Follows single enemies in the loaded game from arrival to removal, hitting them directly and
// reading back health, position, coins and log. Spawn puts them out of the gun's reach by default,
// so what happens to them comes from the test. They ignore hits and stand still for their first
// half second, which is why tests run 31 frames or more before hurting one. A dead enemy's object
// stays for another half second, so its state can still be read right after the kill.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuietWaves(game);
        ASSERT_TRUE(game.Load());
        game.Run(1);
    }
    // Far beyond the gun's reach unless a test says otherwise.
    EnemyBase& Spawn(EnemyType type = EnemyType::Enemy1, host::Vec3 pos = {0, 40, 0}, float mult = 1.f) {
        return SpawnAt(game.Scene(), type, pos, mult);
    }
    TestGame game;
};

TEST_F(EnemyTest, HealthDropsTheFractionAndSaturatesFarBeyondTheTable) {
    // Enemy1 is authored with 10 health.
    struct Case {
        float mult;
        int health;
    } cases[] = {{1.57f, 15}, {1.5f, 15}, {0.7f, 7}, {0.25f, 2}, {1e12f, std::numeric_limits<int>::max()}};
    // Health is 10 times the multiplier with the fraction cut off: 15.7 gives 15 and 2.5 gives 2.
    // 1e13 does not fit an int and is held at the largest one.
    for (const Case& c : cases) {
        EnemyBase& e = Spawn(EnemyType::Enemy1, {0, 40, 0}, c.mult);
        // Fails first if the authored base changes, which explains the wrong figures that would
        // follow.
        ASSERT_EQ(e.MaxHealthBase(), 10);
        EXPECT_EQ(e.CurrentMaxHealth, c.health) << c.mult;
        EXPECT_EQ(e.CurrentHealth, c.health) << c.mult;
    }
}

TEST_F(EnemyTest, ArrivingEnemiesIgnoreHitsAndStandStill) {
    EnemyBase& e = Spawn();
    host::Vec3 start = e.Object().Position();
    e.GetDamaged(3, DamageType::None);
    EXPECT_EQ(e.CurrentHealth, 10);
    // 29 frames are about 0.48 s, still inside the arrival.
    game.Run(29);
    EXPECT_EQ(e.Object().Position(), start);
    e.GetDamaged(3, DamageType::None);
    EXPECT_EQ(e.CurrentHealth, 10);
    game.Run(2);  // past 0.5 s
    e.GetDamaged(3, DamageType::None);
    // Only the third hit counts: had either earlier one been stored up, less than 7 would be left.
    EXPECT_EQ(e.CurrentHealth, 7);
    game.Run(1);
    EXPECT_LT(e.Object().Position().y, start.y);  // walks towards the gunner at the origin
}

TEST_F(EnemyTest, BleedingTicksAtOnceThenEverySecondAndKillsOnTheThirdTick) {
    EnemyBase& e = Spawn(EnemyType::Enemy1, {0, 40, 0}, 2.5f);  // 25 health
    game.Run(31);
    // The object goes away during this test, and a Ref can be asked about that where a plain
    // reference could not.
    host::Ref<EnemyBase> ref(&e);
    // Ticks of 10 fall at 0, 1 and 2 s: 25 health goes to 15, then 5, and the third tick kills.
    e.GetDotDamaged(10);
    EXPECT_EQ(e.CurrentHealth, 15);
    EXPECT_TRUE(e.IsDotDamage);
    // One frame short of a second, to show that the next tick does not come early.
    game.Run(59);
    EXPECT_EQ(e.CurrentHealth, 15);
    game.Run(1);  // 1 s
    EXPECT_EQ(e.CurrentHealth, 5);
    EXPECT_FALSE(e.IsDead());
    game.Run(60);  // 2 s
    EXPECT_TRUE(e.IsDead());
    EXPECT_EQ(CountLogLines(game.Scene(), "Play Enemy1Dead"), 1);
    game.Run(31);
    EXPECT_FALSE(ref);  // removed half a second after death
}

TEST_F(EnemyTest, InstantDeathKillsOrdinaryEnemiesAndSparesBosses) {
    EnemyBase& boss = Spawn(EnemyType::Boss1);
    EnemyBase& grunt = Spawn(EnemyType::Enemy3);
    game.Run(31);
    boss.InstantDeath();
    grunt.InstantDeath();
    EXPECT_EQ(boss.CurrentHealth, boss.CurrentMaxHealth);
    EXPECT_FALSE(boss.IsDead());
    EXPECT_TRUE(grunt.IsDead());
    // One line for two calls: the spared boss makes no sound either.
    EXPECT_EQ(CountLogLines(game.Scene(), "Play InstantDeath"), 1);
}

TEST_F(EnemyTest, TheThreeDeathPathsPayAndSoundAsTheyShould) {
    auto* vars = GetReference::OutGameVariables();
    EnemyBase& combat = Spawn(EnemyType::Enemy2);
    EnemyBase& cleared = Spawn(EnemyType::Enemy2);
    EnemyBase& goneBack = Spawn(EnemyType::Enemy2);
    game.Run(31);
    // Shared by all three listeners, so 3 at the end means that each path raised its own event
    // once.
    int dead = 0;
    for (EnemyBase* e : {&combat, &cleared, &goneBack}) e->OnDead().AddListener([&] { ++dead; });
    double coin = vars->Coin;
    double pay = combat.CoinDead() * 1.0;  // wave 0 has a gold factor of 1
    combat.GetDamaged(1000, DamageType::None);
    EXPECT_DOUBLE_EQ(vars->Coin, coin + pay);
    cleared.DestoryEnemyOnClear();
    EXPECT_DOUBLE_EQ(vars->Coin, coin + 2 * pay);
    goneBack.DestroyEnemy();
    // Still two payments: DestroyEnemy ends the enemy without a reward.
    EXPECT_DOUBLE_EQ(vars->Coin, coin + 2 * pay);
    EXPECT_EQ(dead, 3);
    EXPECT_EQ(CountLogLines(game.Scene(), "Play Enemy2Dead"), 1);  // only the combat death
    // Only combat leaves the list itself; the others are left to the caller.
    auto& list = GetReference::EnemyManager()->EnemyList();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](auto& r) { return r.Get() == &combat; }), 0);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](auto& r) { return r.Get() == &cleared; }), 1);
}

TEST_F(EnemyTest, AKillingDirectHitThrowsTheBodyAlongTheShot) {
    EnemyBase& e = Spawn();
    game.Run(31);
    host::Vec3 start = e.Object().Position();
    e.GetDamaged(1000, DamageType::None, {1, 0, 0});
    game.Run(15);  // a quarter second at 3 units a second
    // 3 units a second for 0.25 s make 0.75; the tolerance is a little more than the 0.05 covered
    // in one frame.
    EXPECT_NEAR(e.Object().Position().x - start.x, 0.75f, 0.06f);
    // The body gives up its collider at death, so it makes no more contacts while it flies.
    EXPECT_EQ(e.Object().GetComponent<host::Collider>(), nullptr);
}

TEST_F(EnemyTest, FacesLeftOnlyWhenTheGunnerIsToItsLeft) {
    struct Case {
        host::Vec3 pos;
        bool left;
    } cases[] = {{{5, 40, 0}, true}, {{-5, 40, 0}, false}, {{0, 40, 0}, false}};
    // At x = 5 the gunner is to the left and the enemy is turned half round about y. At -5, and at
    // 0 straight above the gunner, it keeps its rotation.
    for (const Case& c : cases) {
        EnemyBase& e = Spawn(EnemyType::Enemy1, c.pos);
        game.Run(32);
        bool left = host::SameRotation(e.Object().Rotation(), host::Quat::Euler(0, 180, 0));
        EXPECT_EQ(left, c.left) << c.pos.x;
    }
}

TEST_F(EnemyTest, AnAttackingEnemyReturnsToItsPlaceAfterAKnockBack) {
    // At the gunner: it touches the gunner's collider and starts attacking.
    EnemyBase& e = Spawn(EnemyType::Enemy5, {0.3f, 0, 0}, 1e6f);
    game.Run(35);
    // The cast is not checked at run time and relies on Enemy5 being made as a BasicEnemy.
    auto& basic = static_cast<BasicEnemy&>(e);
    ASSERT_TRUE(basic.IsAttacking());
    host::Vec3 held = e.Object().Position();
    e.GetKnockbacked(0.25f, {1, 0, 0}, 1.f);
    game.Run(10);
    EXPECT_GT(e.Object().Position().x, held.x + 0.1f);
    game.Run(10);
    // Compared exactly: the enemy is back on the very spot it held, not just near it.
    EXPECT_EQ(e.Object().Position(), held);
}
