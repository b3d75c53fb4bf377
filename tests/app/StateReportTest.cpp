// The state report of a running game: what a balance run or a test reads
// about perks, live stats, the gun's bullet options and the kills.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/common/StateReport.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::Util::GetReference;
using nlohmann::json;

TEST(StateReport, TellsThePerkListsTheLiveStatsTheGunAndTheKills) {
    testing_support::TestGame game;
    // The fixture is chosen before Load, and the perks expected below depend on its perk table.
    game.UseFixture("balance");
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    vars.Gem = 10;
    vars.Coin = 10000;
    // The order matters: Stun can be bought only once KnockBack has reached level 1, and buying
    // Penetrate twice brings it to level 2. The gems set above must pay for all four.
    for (PerkType p : {PerkType::KnockBack, PerkType::Stun, PerkType::Penetrate, PerkType::Penetrate})
        ASSERT_EQ(Game::OutGame::ShopPurchase::BuyPerk(p, nullptr), Game::OutGame::PurchaseResult::Bought);
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(StatType::CriticalChanceLevel, nullptr),
              Game::OutGame::PurchaseResult::Bought);
    // 30 x 60 = 1'800 frames, time enough for the gun to hit and kill, which the checks on
    // piercing and kills below rely on.
    game.Run(30 * 60);

    // No frame runs after this, so the report and the live objects it is compared with show the
    // same moment.
    const json s = json::parse(app::StateReportJson());
    // The fixture's perk table offers Penetrate, Dobitan and KnockBack; KnockBack 1
    // unlocks Stun, Penetrate 2 the shotgun.
    const json unlocked = json::array({{{"Perk", "Penetrate"}, {"Level", 2}},
                                       {{"Perk", "Dobitan"}, {"Level", 0}},
                                       {{"Perk", "KnockBack"}, {"Level", 1}},
                                       {{"Perk", "Stun"}, {"Level", 1}},
                                       {{"Perk", "MutipleBullet"}, {"Level", 0}}});
    // JSON arrays are equal only in the same order, so this holds the order of the list as well as
    // the levels.
    EXPECT_EQ(s["UnlockedPerks"], unlocked);
    ASSERT_EQ(s["LockedPerks"].size(), 3u);
    EXPECT_EQ(s["LockedPerks"][0]["Perk"], "DotDamage");
    EXPECT_EQ(s["LockedPerks"][0]["Level"], 0);

    const auto& stat = *GetReference::PStat();
    // Compared exactly: the number must come through the JSON text without being rounded.
    EXPECT_EQ(s["Stats"]["AttackDamage"], stat.AttackDamage);
    EXPECT_EQ(s["Stats"]["AttackRange"], stat.AttackRange);
    EXPECT_EQ(s["Stats"]["FireDelay"], stat.FireDelay);
    EXPECT_EQ(s["Stats"]["CriticalChance"], stat.CriticalChance);
    EXPECT_GT(stat.CriticalChance, 0.f) << "the level bought is applied";
    EXPECT_EQ(s["Stats"]["CriticalDamageMultiplier"], stat.CriticalDamageMultiplier);

    EXPECT_EQ(s["Gun"], "Pistol");
    EXPECT_EQ(s["BulletOptions"]["AllowStun"], true);  // written at once by the perk
    EXPECT_EQ(s["BulletOptions"]["StunChance"], 5);
    EXPECT_EQ(s["BulletOptions"]["AllowPenetrate"], true);  // written at the first hit after
    EXPECT_EQ(s["BulletOptions"]["PenetrateCount"], 2);
    // The count makes an option added to the report or dropped from it show up here.
    EXPECT_EQ(s["BulletOptions"].size(), 12u);

    const auto& enemies = *GetReference::EnemyManager();
    // Without this the next check could pass with 0 on both sides.
    EXPECT_GT(enemies.Kills(), 0u);
    EXPECT_EQ(s["Kills"], enemies.Kills());
}

TEST(StateReport, TheSummaryLineHasTimeWaveCoinsGemsAndKills) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    vars.Coin = 1234.5;
    vars.Gem = 3;
    vars.WaveNum = 11;
    // WaveNum counts from 0, so 11 is shown as wave 12. The time is rounded to one decimal, 125.04
    // to 125.0, and no frame has run, so there are no kills.
    EXPECT_EQ(app::SummaryLine(125.04), "game time 125.0 s  wave 12  coins 1234.5  gems 3  kills 0");
}

}  // namespace
