// The automatic buyer: always the cheapest affordable stat, until none is.
#include <gtest/gtest.h>


#include "app/common/AutoBuyer.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "tests/support/TestGame.h"

namespace {

using Game::OutGame::ShopPurchase;
using Game::OutGame::UI::ShopPanelElement;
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
        // What the stat panel's rows show, once a coin change has refreshed
        // their buttons: first in panel order on a tie.
        Game::Util::Coin::AddCoin(0);
        const ShopPanelElement* cheapest = nullptr;
        for (const auto& ref : GetReference::UIManager()->GetStatPanel()->Elements())
            if (const ShopPanelElement* row = ref.Get();
                row && row->ButtonImage()->Sprite() == row->CanBuySprite() &&
                (!cheapest || row->CostValue() < cheapest->CostValue()))
                cheapest = row;
        const double coins = vars.Coin;
        const auto type = cheapest ? cheapest->StatTypeOf() : Game::Data::StatType{};
        const int cost = cheapest ? cheapest->CostValue() : 0;
        const int level = cheapest ? GetReference::GetPlayerLevelOf(type) : 0;
        const bool did = buyer.Step();
        ASSERT_EQ(did, cheapest != nullptr) << "after " << bought << " purchases";
        if (!did) break;
        EXPECT_EQ(GetReference::GetPlayerLevelOf(type), level + 1);
        EXPECT_EQ(vars.Coin, coins - cost);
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
