// The purchases the shop elements run, and the buy buttons the panels' rows
// show for them.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/PurchaseButton.h"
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
using Game::OutGame::PurchaseResult;
using Game::OutGame::UI::ShopPanelElement;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

// Buys perks and stats through ShopPurchase in a started game and checks the result, the currency
// left, the level held and the picture on the panel's row. Sounds are checked by counting the
// recorded "Play" lines. A perk purchase rebuilds the perk panel, so its rows are looked up again
// afterwards instead of being kept. Where a test assigns Coin or Gem directly, it calls
// RefreshPanels before it reads a picture.
class Shop : public perk_test::PerkGame {
protected:
    void SetUp() override {
        Start();
        // With sound on, a missing "Play" line comes from a refusal or a null source, not from the
        // setting.
        Vars().ChangeSound(true);
    }
    host::AudioSource* Audio() { return GetReference::OutGameManager()->OGMAudioSource(); }
    PurchaseResult BuyPerk(PerkType t) { return ShopPurchase::BuyPerk(t, Audio()); }
    PurchaseResult BuyStat(StatType t) { return ShopPurchase::BuyStat(t, Audio()); }

    Game::OutGame::UI::UIManager& UI() { return *GetReference::UIManager(); }
    const ShopPanelElement* StatRow(StatType t) {
        // Searched by type, so the order of the rows doesn't matter. Empty references are skipped,
        // and a type without a row gives null, which callers check before use.
        for (const auto& ref : UI().GetStatPanel()->Elements())
            if (const ShopPanelElement* e = ref.Get(); e && e->StatTypeOf() == t) return e;
        return nullptr;
    }
    // The index is the place in the panel's present order, which a purchase can change; at()
    // throws when it is past the end.
    const ShopPanelElement* PerkRow(size_t i) { return UI().GetPerkPanel()->Elements().at(i).Get(); }
    // The picture a row's buy button shows; the panels refresh them at every
    // coin or gem change, which RefreshPanels makes without changing either.
    enum class Picture { Bought, CanBuy, CannotBuy, Other };
    static Picture PictureOf(const ShopPanelElement* e) {
        const std::string& shown = e->ButtonImage()->Sprite();
        if (shown == e->BoughtSprite()) return Picture::Bought;
        if (shown == e->CanBuySprite()) return Picture::CanBuy;
        if (shown == e->CannotBuySprite()) return Picture::CannotBuy;
        // A picture that is none of the three fails whichever comparison the test makes.
        return Picture::Other;
    }
    static void RefreshPanels() {
        // Both calls are needed: the coin change refreshes the stat rows, the gem change the perk
        // rows.
        Game::Util::Coin::AddCoin(0);
        Game::Util::Gem::AddGem(0);
    }
    static bool Locked(const ShopPanelElement* e) {
        auto* row = dynamic_cast<const Game::OutGame::UI::PerkUpgradeElement*>(e);
        // A row of another class, or one without an overlay, counts as not locked.
        return row && row->LockedOverlay() && row->LockedOverlay()->ActiveSelf();
    }
};

}  // namespace

TEST_F(Shop, APerkLevelCostsItsGemsAndIsAppliedAtOnce) {
    Vars().Gem = 1;  // exactly the first level of piercing
    EXPECT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);
    EXPECT_EQ(Vars().Gem, 0);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Penetrate), 1);
    // The level held and the level applied are kept apart, in the variables and in the perk
    // manager. Both must have risen within the call, as no frame runs in between.
    EXPECT_EQ(Perks().AppliedLevelOf(PerkType::Penetrate), 1);
    EXPECT_EQ(Lines("Play UpgadePerk"), 1);
}

TEST_F(Shop, ALockedPerkIsRefusedAndNothingChanges) {
    Vars().Gem = 100;
    // Taken before the attempt, to show that a refusal leaves the list of offered perks as it was.
    const auto unlocked = Perks().DisplayPerkList();
    EXPECT_EQ(BuyPerk(PerkType::MutipleBullet), PurchaseResult::Locked);
    EXPECT_EQ(Vars().Gem, 100);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::MutipleBullet), 0);
    // The gun's class tells whether the perk is in force. Gun() is asked again after the purchase,
    // because the shotgun is a different object from the gun held here.
    EXPECT_EQ(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    EXPECT_EQ(Perks().DisplayPerkList(), unlocked);
    EXPECT_EQ(Lines("Play UpgadePerk"), 0);

    // Once a bought level unlocks it, it is for sale.
    ASSERT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);
    ASSERT_EQ(BuyPerk(PerkType::Penetrate), PurchaseResult::Bought);  // level 2 unlocks the shotgun
    EXPECT_EQ(BuyPerk(PerkType::MutipleBullet), PurchaseResult::Bought);
    EXPECT_NE(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    // Piercing cost 1 and then 2, the shotgun 2, and the refused attempt nothing, so 95 gems are
    // left.
    EXPECT_EQ(Vars().Gem, 100 - 1 - 2 - 2);
}

TEST_F(Shop, TooFewGemsOrTheLastLevelRefuseAPerk) {
    Vars().Gem = 0;
    EXPECT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::TooFewGems);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Dobitan), 0);
    // The exact price of all four levels, 13 gems, so the last purchase brings the count to 0.
    Vars().Gem = 1 + 2 + 4 + 6;
    for (int level = 1; level <= 4; ++level) ASSERT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::Bought) << level;
    EXPECT_EQ(Vars().Gem, 0);
    // Plenty of gems, so that the refusal can only come from the level.
    Vars().Gem = 50;
    EXPECT_EQ(BuyPerk(PerkType::Dobitan), PurchaseResult::MaxLevel);
    EXPECT_EQ(Vars().Gem, 50);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Dobitan), 4);
    // One sound for each level bought; the two refusals made none.
    EXPECT_EQ(Lines("Play UpgadePerk"), 4);
}

TEST_F(Shop, AStatLevelCostsItsCoinsAndRaisesThePlayersStat) {
    const auto* data = GetReference::DataManager();
    const int cost = ShopPurchase::StatCost(StatType::AttackLevel);
    // The price must be positive, or one coin less than it would be a negative amount.
    ASSERT_GT(cost, 0);
    // One coin short and then the exact price test both sides of the limit.
    Vars().Coin = cost - 1;
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::TooFewCoins);
    EXPECT_EQ(Vars().Coin, cost - 1);
    const int level = Vars().Stat.Level(Game::Data::StatType::AttackLevel);
    Vars().Coin = cost;
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::Bought);
    EXPECT_EQ(Vars().Coin, 0.0);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), level + 1);
    // The player's stat must already be the table's value for the new level, without a frame run
    // after the purchase.
    EXPECT_EQ(GetReference::PlayerManager()->Stat.AttackDamage, data->GetStatOf(StatType::AttackLevel, level + 1));
    EXPECT_EQ(Lines("Play UpgradeStat"), 1);
}

TEST_F(Shop, AStatAtTheEndOfItsTableIsNotSold) {
    // A table with an end is at it once the level reaches its row count.
    const auto* table = GetReference::DataManager()->FindStatTableOf(StatType::RangeLevel);
    ASSERT_TRUE(table->hasEnd);
    const int last = static_cast<int>(table->statDatas.size());
    Vars().StatLevelUp(StatType::RangeLevel, last);
    // Far more coins than needed, so the end of the table is what refuses the purchase and not the
    // price.
    Vars().Coin = 1e12;
    EXPECT_EQ(BuyStat(StatType::RangeLevel), PurchaseResult::MaxLevel);
    EXPECT_EQ(Vars().Coin, 1e12);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::RangeLevel), last);
    // Its row, shown afresh, says so and shows the bought picture from the
    // next coin change on; a press of its button changes nothing.
    UI().GetStatPanel()->UpdateElementOf(StatType::RangeLevel);
    const ShopPanelElement* row = StatRow(StatType::RangeLevel);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsBought());
    EXPECT_EQ(row->CostLabel()->Text(), "Max Level");
    RefreshPanels();
    EXPECT_EQ(PictureOf(row), Picture::Bought);
    // Raises the button's own event, so what the row attached to it runs as it would for a press.
    row->UpgradeButton()->Pressed().Invoke();
    EXPECT_EQ(Vars().Coin, 1e12);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::RangeLevel), last);
}

TEST_F(Shop, WithoutASourceThePurchaseIsTheSameButSilent) {
    Vars().Gem = 5;
    // Called directly, because the fixture's helper passes the game's audio source.
    EXPECT_EQ(ShopPurchase::BuyPerk(PerkType::KnockBack, nullptr), PurchaseResult::Bought);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_EQ(Lines("Play UpgadePerk"), 0);
}

TEST_F(Shop, ThePerkRowsFollowThePanelOrderAndTheGemsHeld) {
    Vars().Gem = 1;
    RefreshPanels();
    ASSERT_EQ(UI().GetPerkPanel()->Elements().size(), 8u);
    EXPECT_EQ(PerkRow(0)->PerkTypeOf(), PerkType::Penetrate);
    EXPECT_FALSE(Locked(PerkRow(0)));
    EXPECT_EQ(PictureOf(PerkRow(0)), Picture::CanBuy);
    EXPECT_EQ(PerkRow(3)->PerkTypeOf(), PerkType::MutipleBullet);
    EXPECT_TRUE(Locked(PerkRow(3)));
    EXPECT_EQ(PerkRow(3)->CostValue(), 2);
    // One gem is held against a price of 2, so the picture follows the price while the overlay
    // shows the lock.
    EXPECT_EQ(PictureOf(PerkRow(3)), Picture::CannotBuy) << "a locked row still shows what its price asks";

    // One gem pays for knock-back and one is left: enough for its second level at 1, too little
    // for Stun.
    Vars().Gem = 1 + 1;
    ASSERT_EQ(BuyPerk(PerkType::KnockBack), PurchaseResult::Bought);  // unlocks Stun; the panel is rebuilt
    EXPECT_EQ(PerkRow(3)->PerkTypeOf(), PerkType::Stun);
    EXPECT_FALSE(Locked(PerkRow(3)));
    EXPECT_EQ(PerkRow(2)->CostValue(), 1);  // knock-back's second level
    EXPECT_EQ(PictureOf(PerkRow(2)), Picture::CanBuy);
    EXPECT_EQ(PictureOf(PerkRow(3)), Picture::CannotBuy);
}

TEST_F(Shop, TheStatRowsFollowTheStatTables) {
    // With no coins held, a row can be bought only if its price is 0, which is what the picture
    // check below relies on.
    Game::Util::Coin::RemoveCoin(Vars().Coin);
    const auto& rows = UI().GetStatPanel()->Elements();
    const auto& tables = GetReference::DataManager()->GetStatTableOf();
    // Stops the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), tables.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopPanelElement* row = rows[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->StatTypeOf(), tables[i].type);
        EXPECT_EQ(row->CostValue(), ShopPurchase::StatCost(tables[i].type));
        EXPECT_EQ(PictureOf(row), row->CostValue() > 0 ? Picture::CannotBuy : Picture::CanBuy);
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
    // Looks the row up at each call, so after a rebuild it gives the new row.
    auto perkRow = [&](size_t i) { return ui->GetPerkPanel()->Elements().at(i).Get(); };

    Coin::RemoveCoin(Vars().Coin);
    const ShopPanelElement* firstStat = ui->GetStatPanel()->Elements().at(0).Get();
    ASSERT_NE(firstStat, nullptr);
    EXPECT_EQ(picture(firstStat), firstStat->CannotBuySprite());
    // Exactly the price: holding as much as the row costs is already enough.
    Coin::AddCoin(firstStat->CostValue());
    EXPECT_EQ(picture(firstStat), firstStat->CanBuySprite());

    Gem::RemoveGem(Vars().Gem);
    ASSERT_EQ(ui->GetPerkPanel()->Elements().size(), 8u);
    EXPECT_EQ(perkRow(2)->PerkTypeOf(), PerkType::KnockBack);
    EXPECT_EQ(picture(perkRow(2)), perkRow(2)->CannotBuySprite());
    // One gem for the purchase below and one left over.
    Gem::AddGem(2);
    EXPECT_EQ(picture(perkRow(2)), perkRow(2)->CanBuySprite());
    // A gem change refreshes the rows but doesn't reorder them, so Stun isn't here until the
    // purchase.
    EXPECT_NE(perkRow(3)->PerkTypeOf(), PerkType::Stun);

    // Kept only to compare its address; it isn't read through after the purchase.
    const ShopPanelElement* before = perkRow(2);
    ASSERT_EQ(BuyPerk(PerkType::KnockBack), PurchaseResult::Bought);  // unlocks Stun
    EXPECT_NE(perkRow(2), before) << "the panel was rebuilt";
    EXPECT_EQ(perkRow(3)->PerkTypeOf(), PerkType::Stun);
    EXPECT_EQ(perkRow(2)->CostValue(), 1);  // knock-back's second level
}

// Deep in a table without an end a level costs more than an int holds; the
// coins are tested against and charged the whole price, as the row shows it.
TEST_F(Shop, APriceBeyondTheIntRangeIsChargedInFull) {
    // Level() gives a reference, so the level is set directly, without paying for the levels in
    // between.
    Vars().Stat.Level(Game::Data::StatType::AttackLevel) = 1;
    // The factor 4.0 makes this a double multiplication; in int it would overflow.
    while (ShopPurchase::StatPrice(StatType::AttackLevel) <= 4.0 * INT_MAX) {
        // Ends the loop if the price stops growing: in steps of 50 from level 1, it gives up after
        // 2000 steps.
        ASSERT_LT(Vars().Stat.Level(Game::Data::StatType::AttackLevel), 100000) << "the attack price never passes the int range";
        Vars().Stat.Level(Game::Data::StatType::AttackLevel) += 50;
    }
    const double price = ShopPurchase::StatPrice(StatType::AttackLevel);
    // StatCost stops at INT_MAX while StatPrice goes on as a double, so here the two differ by
    // more than three times INT_MAX.
    EXPECT_EQ(ShopPurchase::StatCost(StatType::AttackLevel), INT_MAX);

    // The row tests the coins against that whole price too.
    UI().GetStatPanel()->UpdateElementOf(StatType::AttackLevel);
    const ShopPanelElement* row = StatRow(StatType::AttackLevel);
    ASSERT_NE(row, nullptr);
    // Still far above INT_MAX: a test against the capped cost would wrongly offer the level.
    Vars().Coin = price - 1.0;
    RefreshPanels();
    EXPECT_EQ(PictureOf(row), Picture::CannotBuy);
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::TooFewCoins);
    // Five coins over, so charging only the capped cost would leave billions instead of 5.
    Vars().Coin = price + 5.0;
    RefreshPanels();
    EXPECT_EQ(PictureOf(row), Picture::CanBuy);
    const int level = Vars().Stat.Level(Game::Data::StatType::AttackLevel);
    EXPECT_EQ(BuyStat(StatType::AttackLevel), PurchaseResult::Bought);
    EXPECT_EQ(Vars().Coin, 5.0);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), level + 1);
}
