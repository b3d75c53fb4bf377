// The purchases the shop elements run, and the buy buttons they show.
#include <gtest/gtest.h>

#include <vector>

#include "game/Core/DataManager.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "tests/perk/PerkGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::BuyButtonState;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

class Shop : public perk_test::PerkGame {
protected:
    void SetUp() override {
        Start();
        Vars().ChangeSound(true);
    }
    host::AudioSource* Audio() { return GetReference::OutGameManager()->OGMAudioSource(); }
    PurchaseResult BuyPerk(PerkType t) { return ShopPurchase::BuyPerk(t, Audio()); }
    PurchaseResult BuyStat(StatType t) { return ShopPurchase::BuyStat(t, Audio()); }
};

}  // namespace

TEST_F(Shop, APerkLevelCostsItsGemsAndIsAppliedAtOnce) {
    Vars().Gem = 1;  // exactly the first level of piercing
    EXPECT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);
    EXPECT_EQ(Vars().Gem, 0);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Penetrate), 1);
    EXPECT_EQ(Perks().AppliedLevelOf(PerkType::Penetrate), 1);
    EXPECT_EQ(Lines("Play UpgadePerk"), 1);
}

TEST_F(Shop, ALockedPerkIsRefusedAndNothingChanges) {
    Vars().Gem = 100;
    const auto unlocked = Perks().DisplayPerkList();
    EXPECT_EQ(BuyPerk(PerkType::MutipleBullet), PurchaseResult::Locked);
    EXPECT_EQ(Vars().Gem, 100);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::MutipleBullet), 0);
    EXPECT_EQ(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    EXPECT_EQ(Perks().DisplayPerkList(), unlocked);
    EXPECT_EQ(Lines("Play UpgadePerk"), 0);

    // Once a bought level unlocks it, it is for sale.
    ASSERT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);
    ASSERT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);  // level 2 unlocks the shotgun
    EXPECT_EQ(BuyPerk(PerkType::MutipleBullet), PurchaseResult::Bought);
    EXPECT_NE(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    EXPECT_EQ(Vars().Gem, 100 - 1 - 2 - 2);
}

TEST_F(Shop, TooFewGemsOrTheLastLevelRefuseAPerk) {
    Vars().Gem = 0;
    EXPECT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::TooFewGems);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Dobitan), 0);
    Vars().Gem = 1 + 2 + 4 + 6;
    for (int level = 1; level <= 4; ++level) ASSERT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::Bought) << level;
    EXPECT_EQ(Vars().Gem, 0);
    Vars().Gem = 50;
    EXPECT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::MaxLevel);
    EXPECT_EQ(Vars().Gem, 50);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Dobitan), 4);
    EXPECT_EQ(Lines("Play UpgadePerk"), 4);
}

TEST_F(Shop, AStatLevelCostsItsCoinsAndRaisesThePlayersStat) {
    const auto* data = GetReference::DataManager();
    const int cost = ShopPurchase::StatCost(StatType::AttackLevel);
    ASSERT_GT(cost, 0);
    Vars().Coin = cost - 1;
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::TooFewCoins);
    EXPECT_EQ(Vars().Coin, cost - 1);
    const int level = Vars().Stat.AttackLevel;
    Vars().Coin = cost;
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::Bought);
    EXPECT_EQ(Vars().Coin, 0.0);
    EXPECT_EQ(Vars().Stat.AttackLevel, level + 1);
    EXPECT_EQ(GetReference::PlayerManager()->Stat.AttackDamage, data->GetStatOf(StatType::AttackLevel, level + 1));
    EXPECT_EQ(Lines("Play UpgradeStat"), 1);
}

TEST_F(Shop, AStatAtTheEndOfItsTableIsNotSold) {
    // A table with an end is at it once the level reaches its row count.
    const auto* table = GetReference::DataManager()->FindStatTableOf(StatType::RangeLevel);
    ASSERT_TRUE(table->hasEnd);
    const int last = static_cast<int>(table->statDatas.size());
    Vars().StatLevelUp(StatType::RangeLevel, last);
    Vars().Coin = 1e12;
    EXPECT_EQ(BuyStat(StatType::RangeLevel), PurchaseResult::MaxLevel);
    EXPECT_EQ(Vars().Coin, 1e12);
    EXPECT_EQ(Vars().Stat.RangeLevel, last);
    EXPECT_EQ(ShopPurchase::StatButton(StatType::RangeLevel), BuyButtonState::Bought);
}

TEST_F(Shop, WithoutASourceThePurchaseIsTheSameButSilent) {
    Vars().Gem = 5;
    EXPECT_EQ(ShopPurchase::BuyPerk(PerkType::KnockBack, nullptr), PurchaseResult::Bought);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_EQ(Lines("Play UpgadePerk"), 0);
}

TEST_F(Shop, ThePerkButtonsFollowThePanelOrderAndTheGemsHeld) {
    Vars().Gem = 1;
    std::vector<Game::OutGame::PerkBuyButton> buttons = ShopPurchase::PerkButtons();
    ASSERT_EQ(buttons.size(), 8u);
    EXPECT_EQ(buttons[0].type, PerkType::Penetrate);
    EXPECT_TRUE(buttons[0].unlocked);
    EXPECT_EQ(buttons[0].state, BuyButtonState::CanBuy);
    EXPECT_EQ(buttons[3].type, PerkType::MutipleBullet);
    EXPECT_FALSE(buttons[3].unlocked);
    EXPECT_EQ(buttons[3].cost, 2);
    EXPECT_EQ(buttons[3].state, BuyButtonState::CannotBuy);

    Vars().Gem = 1 + 1;
    ASSERT_EQ(BuyPerk(PerkType::KnockBack), PurchaseResult::Bought);  // unlocks Stun
    buttons = ShopPurchase::PerkButtons();
    EXPECT_EQ(buttons[3].type, PerkType::Stun);
    EXPECT_TRUE(buttons[3].unlocked);
    EXPECT_EQ(buttons[2].cost, 1);  // knock-back's second level
    EXPECT_EQ(buttons[2].state, BuyButtonState::CanBuy);
    EXPECT_EQ(buttons[3].state, BuyButtonState::CannotBuy);
}

TEST_F(Shop, TheStatButtonsFollowTheStatTables) {
    Vars().Coin = 0;
    auto buttons = ShopPurchase::StatButtons();
    const auto& tables = GetReference::DataManager()->GetStatTableOf();
    ASSERT_EQ(buttons.size(), tables.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].type, tables[i].type);
        EXPECT_EQ(buttons[i].state, buttons[i].cost > 0 ? BuyButtonState::CannotBuy : BuyButtonState::CanBuy);
    }
}

// The shop panels' buy buttons follow the purchases' currencies: each coin
// change refreshes the stat rows, each gem change the perk rows in the order
// the panel was built in, and only a perk level applied rebuilds the perk
// panel in its new order.
TEST_F(Shop, TheShownButtonsFollowEveryCoinAndGemChange) {
    auto* ui = GetReference::UIManager();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->IsInit());
    using Game::OutGame::UI::ShopPanelElement;
    using Game::Util::Coin;
    using Game::Util::Gem;
    auto picture = [](const ShopPanelElement* e) { return e->ButtonImage()->Sprite(); };
    auto perkRow = [&](size_t i) { return ui->GetPerkPanel()->Elements().at(i).Get(); };

    Coin::RemoveCoin(Vars().Coin);
    const ShopPanelElement* firstStat = ui->GetStatPanel()->Elements().at(0).Get();
    ASSERT_NE(firstStat, nullptr);
    EXPECT_EQ(picture(firstStat), firstStat->CannotBuySprite());
    Coin::AddCoin(firstStat->CostValue());
    EXPECT_EQ(picture(firstStat), firstStat->CanBuySprite());

    Gem::RemoveGem(Vars().Gem);
    ASSERT_EQ(ui->GetPerkPanel()->Elements().size(), 8u);
    EXPECT_EQ(perkRow(2)->PerkTypeOf(), PerkType::KnockBack);
    EXPECT_EQ(picture(perkRow(2)), perkRow(2)->CannotBuySprite());
    Gem::AddGem(2);
    EXPECT_EQ(picture(perkRow(2)), perkRow(2)->CanBuySprite());
    EXPECT_NE(perkRow(3)->PerkTypeOf(), PerkType::Stun);

    const ShopPanelElement* before = perkRow(2);
    ASSERT_EQ(BuyPerk(PerkType::KnockBack), PurchaseResult::Bought);  // unlocks Stun
    EXPECT_NE(perkRow(2), before) << "the panel was rebuilt";
    EXPECT_EQ(perkRow(3)->PerkTypeOf(), PerkType::Stun);
    EXPECT_EQ(perkRow(2)->CostValue(), 1);  // knock-back's second level
}
