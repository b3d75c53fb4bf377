// The automatic buyer: always the cheapest affordable stat, until none is.
#include <gtest/gtest.h>


#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/common/AutoBuyer.h"
#include "game/Core/DataManager.h"
#include "game/Core/GameTrace.h"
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

// Late levels cost more than an int holds. The buyer and the trace must see
// the whole prices: held to the int range, every late stat looks as dear as
// the next, and the buyer keeps asking for the first of them.
TEST(AutoBuyer, ComparesWholePricesBeyondTheIntRangeAndTheTraceTellsThemExactly) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    std::vector<nlohmann::json> trace;
    game.Session().Scene().Service<Game::GameTrace>().SetSink(
        [&](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    auto& vars = *GetReference::OutGameVariables();
    auto raiseBeyond = [&](int& level, Game::Data::StatType type, double floor) {
        while (ShopPurchase::StatPrice(type) <= floor) {
            ASSERT_LT(level, 100000) << "the price never passes " << floor;
            level += 10;
        }
    };
    using Game::Data::StatType;
    raiseBeyond(vars.Stat.Level(Game::Data::StatType::FireDelayLevel), StatType::FireDelayLevel, 2.0 * INT_MAX);
    const double fireRate = ShopPurchase::StatPrice(StatType::FireDelayLevel);
    raiseBeyond(vars.Stat.Level(Game::Data::StatType::AttackLevel), StatType::AttackLevel, 10.0 * fireRate);
    // The others dearer still, or at the end of their tables.
    const std::pair<int*, StatType> others[] = {{&vars.Stat.Level(Game::Data::StatType::RangeLevel), StatType::RangeLevel},
                                                {&vars.Stat.Level(Game::Data::StatType::CriticalChanceLevel), StatType::CriticalChanceLevel},
                                                {&vars.Stat.Level(Game::Data::StatType::CriticalDamageLevel), StatType::CriticalDamageLevel}};
    for (const auto& [level, type] : others)
        for (const auto& table : GetReference::DataManager()->GetStatTableOf())
            if (table.type == type && table.hasEnd)
                *level = static_cast<int>(table.statDatas.size());
            else if (table.type == type)
                raiseBeyond(*level, type, 10.0 * fireRate);
    vars.Coin = fireRate + 1.0;
    const int level = vars.Stat.Level(Game::Data::StatType::FireDelayLevel);
    app::AutoBuyer buyer;
    ASSERT_TRUE(buyer.Step()) << "the affordable fire rate is bought";
    EXPECT_EQ(vars.Stat.Level(Game::Data::StatType::FireDelayLevel), level + 1);
    EXPECT_EQ(vars.Coin, 1.0);
    EXPECT_FALSE(buyer.Step()) << "nothing else is affordable";
    bool told = false;
    for (const nlohmann::json& line : trace)
        if (line["event"] == "purchase-made") {
            told = true;
            EXPECT_EQ(line["what"], "FireDelayLevel");
            ASSERT_TRUE(line["price"].is_number_integer()) << line.dump();
            EXPECT_EQ(line["price"].get<double>(), fireRate) << line.dump();
        } else {
            EXPECT_NE(line["event"], "purchase-refused") << "no refused asks: " << line.dump();
        }
    EXPECT_TRUE(told);
}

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
