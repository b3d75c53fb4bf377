// The automatic buyer: always the cheapest affordable stat, until none is.
#include <gtest/gtest.h>

#include <optional>

#include "app/common/AutoBuyer.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "tests/support/TestGame.h"

namespace {

using Game::OutGame::BuyButtonState;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

TEST(AutoBuyer, BuysTheCheapestAffordableStatUntilNoneIsAffordable) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    vars.Coin = 5000;  // enough for a good number of levels of every stat
    app::AutoBuyer buyer;
    int bought = 0;
    for (;;) {
        // What the stat panel's buttons show, first in panel order on a tie.
        std::optional<Game::OutGame::StatBuyButton> cheapest;
        for (const auto& b : ShopPurchase::StatButtons())
            if (b.state == BuyButtonState::CanBuy && (!cheapest || b.cost < cheapest->cost)) cheapest = b;
        const double coins = vars.Coin;
        const int level = cheapest ? GetReference::GetPlayerLevelOf(cheapest->type) : 0;
        const bool did = buyer.Step();
        ASSERT_EQ(did, cheapest.has_value()) << "after " << bought << " purchases";
        if (!did) break;
        EXPECT_EQ(GetReference::GetPlayerLevelOf(cheapest->type), level + 1);
        EXPECT_EQ(vars.Coin, coins - cheapest->cost);
        ++bought;
    }
    EXPECT_GT(bought, 10);
    EXPECT_FALSE(buyer.Step()) << "nothing new is affordable";
    vars.Coin += ShopPurchase::StatCost(Game::Data::StatType::RangeLevel);
    EXPECT_TRUE(buyer.Step()) << "coins earned later are spent";
}

}  // namespace

TEST(AutoBuyer, SpendsGemsOnTheCheapestUnlockedPerkLevel) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    vars.Gem = 4;
    app::AutoBuyer buyer;
    // Piercing, Ricochet and Knockback start unlocked at 1 gem each, in that
    // order; Knockback's second level is 1 gem too, then every next level costs 2.
    const Game::Data::PerkType order[] = {Game::Data::PerkType::Penetrate, Game::Data::PerkType::Dobitan,
                                          Game::Data::PerkType::KnockBack, Game::Data::PerkType::KnockBack};
    for (auto type : order) {
        const int level = vars.FindLevelOfPerk(type);
        ASSERT_TRUE(buyer.StepPerks());
        EXPECT_EQ(vars.FindLevelOfPerk(type), level + 1) << Game::Data::NameOf(type);
    }
    EXPECT_EQ(vars.Gem, 0);
    EXPECT_FALSE(buyer.StepPerks()) << "no gems left";
    EXPECT_EQ(vars.Coin, 1000.0) << "gems only";
}
