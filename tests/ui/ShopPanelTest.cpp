// The shop panels: the rows' texts and buy-button pictures before and after
// purchases, the perk panel's rebuild, and the shop buttons with the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIListLayout.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::UI::PerkUpgradeElement;
using Game::OutGame::UI::ShopPanelElement;
using Game::OutGame::UI::StatUpgradeElement;
using Game::Util::Coin;
using Game::Util::Gem;
using Game::Util::GetReference;

const std::string& Txt(host::UILabel* label) { return label->Text(); }
const std::string& Picture(const ShopPanelElement& row) { return row.ButtonImage()->Sprite(); }

class ShopPanels : public ui_test::UiGame {
protected:
    const Game::DataManager& Data() { return *GetReference::DataManager(); }
    // The purchase runs in the press, so the test of the rebuild calls the two halves apart to
    // look at the panel between them.
    void Tap(host::UIButton& b) {
        b.Press();
        b.Release();
    }
    void OpenStats() { Click("StatShopButton"); }
    void OpenPerks() { Click("PerkShopButton"); }
    // Reads the panel's current element list on each call, so after a rebuild it gives the order
    // of the new rows.
    std::vector<PerkType> PerkOrder() {
        std::vector<PerkType> out;
        for (const auto& ref : Ui().GetPerkPanel()->Elements()) out.push_back(ref->PerkTypeOf());
        return out;
    }
};

TEST_F(ShopPanels, AStatRowShowsItsLevelsValuesAndPriceAndABoughtLevelMovesThemOn) {
    OpenStats();
    // An empty purse makes the first picture predictable and lets the price added below be the
    // whole balance.
    Coin::RemoveCoin(Vars().Coin);
    StatUpgradeElement& row = StatRow(StatType::AttackLevel);
    const int lv = Vars().Stat.Level(Game::Data::StatType::AttackLevel);
    EXPECT_EQ(Txt(row.NameLabel()), Data().GetNameOf(StatType::AttackLevel));
    EXPECT_EQ(Txt(row.LevelLabel()), "Lv." + std::to_string(lv));
    // The table's rows are labelled from 0 and level n reads row n - 1: its
    // last level is the row count, one above the last label.
    const int rows = static_cast<int>(Data().FindStatTableOf(StatType::AttackLevel)->statDatas.size());
    // With 10 rows the labels run from 0 to 9, so this lookup gives 9 while the row shows "MAX
    // LV.10".
    ASSERT_EQ(Data().FindMaxLevelOf(StatType::AttackLevel), rows - 1);
    EXPECT_EQ(Txt(row.MaxLevelLabel()), "MAX LV." + std::to_string(rows));
    EXPECT_EQ(Txt(row.CurrStatLabel()), Data().GetStatTextOf(StatType::AttackLevel, lv));
    EXPECT_EQ(Txt(row.AfterStatLabel()),
              "<color=green>" + Data().GetStatTextOf(StatType::AttackLevel, lv + 1) + "</color>");
    // No level is passed: the price follows the stat's current level, so the same call after the
    // purchase gives the next level's price.
    const double price = Data().GetCoinOfStat(StatType::AttackLevel);
    EXPECT_EQ(Txt(row.CostLabel()), Coin::CurrencyToString(price));
    EXPECT_EQ(row.Icon()->Sprite(), Data().GetSpriteOfStat(StatType::AttackLevel));
    EXPECT_EQ(Picture(row), row.CannotBuySprite());

    // A balance equal to the price must count as enough. It also makes the purchase end at exactly
    // 0.0, so the next level is out of reach at once.
    Coin::AddCoin(row.CostValue());  // exactly the price
    EXPECT_EQ(Picture(row), row.CanBuySprite());
    Tap(BuyButtonOf(row));
    EXPECT_EQ(Vars().Coin, 0.0);
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), lv + 1);
    EXPECT_EQ(Txt(row.LevelLabel()), "Lv." + std::to_string(lv + 1));
    EXPECT_EQ(Txt(row.CurrStatLabel()), Data().GetStatTextOf(StatType::AttackLevel, lv + 1));
    EXPECT_EQ(Txt(row.CostLabel()), Coin::CurrencyToString(Data().GetCoinOfStat(StatType::AttackLevel)));
    EXPECT_EQ(Picture(row), row.CannotBuySprite());
    // The count covers the test so far. It has to stay at 1 after the refused press below, which
    // shows that a refusal plays no upgrade sound.
    EXPECT_EQ(Lines("Play UpgradeStat"), 1);

    Tap(BuyButtonOf(row));  // nothing left to pay with: only the texts are refreshed
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), lv + 1);
    EXPECT_EQ(Lines("Play UpgradeStat"), 1);
}

TEST_F(ShopPanels, TheLastLevelOfAStatWithAnEndShowsMaxLevelAndIgnoresPresses) {
    OpenStats();
    const int rows = static_cast<int>(Data().FindStatTableOf(StatType::RangeLevel)->statDatas.size());
    // Leaves the stat one level short of its end: with 10 rows it stands at 9, and the single
    // purchase below takes it to 10.
    Vars().StatLevelUp(StatType::RangeLevel, rows - 1);
    StatUpgradeElement& row = StatRow(StatType::RangeLevel);
    // The level was raised directly in the variables and not through the row, so the row is
    // refreshed by hand before it is used.
    row.UpdateDisplay();
    // Far more than one level costs, so the later press is refused because of the level and not
    // for want of coins.
    Coin::AddCoin(1e12);
    Tap(BuyButtonOf(row));
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::RangeLevel), rows);
    EXPECT_EQ(Txt(row.CostLabel()), "Max Level");
    EXPECT_EQ(Txt(row.AfterStatLabel()), "");
    EXPECT_TRUE(row.IsBought());
    // At its end the row's level and its last level read the same.
    EXPECT_EQ(Txt(row.LevelLabel()), "Lv." + std::to_string(rows));
    EXPECT_EQ(Txt(row.MaxLevelLabel()), "MAX LV." + std::to_string(rows));
    // The picture was set by the purchase's own coin change, before the level rose.
    EXPECT_EQ(Picture(row), row.CanBuySprite());
    // One more coin makes the row choose its picture again, now with the level already at its end,
    // and the bought picture replaces the stale one.
    Coin::AddCoin(1);
    EXPECT_EQ(Picture(row), row.BoughtSprite());

    // Taken after the extra coin, so that an unchanged balance proves the press at the last level
    // charged nothing.
    const double coins = Vars().Coin;
    Tap(BuyButtonOf(row));
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::RangeLevel), rows);
    EXPECT_EQ(Vars().Coin, coins);
}

TEST_F(ShopPanels, AStatWithoutAnEndIsSoldBeyondItsTableAtAGrowingPrice) {
    OpenStats();
    const int rows = static_cast<int>(Data().FindStatTableOf(StatType::AttackLevel)->statDatas.size());
    // Puts the level 50 past the table's last row. With 10 rows it stands at 60, the purchase
    // makes it 61, and the green text then shows the value of level 62.
    Vars().StatLevelUp(StatType::AttackLevel, rows + 50);
    StatUpgradeElement& row = StatRow(StatType::AttackLevel);
    row.UpdateDisplay();
    EXPECT_FALSE(row.IsBought());
    EXPECT_NE(Txt(row.CostLabel()), "Max Level");
    const float before = Data().GetCoinOfStat(StatType::AttackLevel);
    // Dwarfs a price that fits a float, so the purchase cannot fail for want of coins. A double
    // this large does not change when such a price is subtracted, so the balance could not show
    // the purchase; the level and the new price do.
    Coin::AddCoin(1e300);
    Tap(BuyButtonOf(row));
    EXPECT_EQ(Vars().Stat.Level(Game::Data::StatType::AttackLevel), rows + 51);
    EXPECT_GT(Data().GetCoinOfStat(StatType::AttackLevel), before);
    EXPECT_EQ(Txt(row.CostLabel()), Coin::CurrencyToString(Data().GetCoinOfStat(StatType::AttackLevel)));
    EXPECT_NE(Txt(row.CostLabel()), "Max Level");
    EXPECT_EQ(Txt(row.AfterStatLabel()), "<color=green>" + Data().GetStatTextOf(StatType::AttackLevel, rows + 52) +
                                             "</color>");
}

TEST_F(ShopPanels, PerkRowsShowUnlockedPerksFirstAndLockedOnesUnderTheirHint) {
    OpenPerks();
    // Exactly one gem is left: enough for the first row's price of 1, too little for the locked
    // row's price of 2. Both pictures below depend on it.
    Gem::RemoveGem(Vars().Gem);
    Gem::AddGem(1);
    const std::vector<PerkType> shipped = {PerkType::Penetrate,     PerkType::Dobitan,  PerkType::KnockBack,
                                           PerkType::MutipleBullet, PerkType::Stun,     PerkType::DotDamage,
                                           PerkType::Electric,      PerkType::InstantDeath};
    // Comparing whole lists also catches a missing or doubled row. The other perk tests rely on
    // these positions when they pick rows 1, 2 and 3 by index.
    EXPECT_EQ(PerkOrder(), shipped);

    PerkUpgradeElement& open = PerkRow(0);
    EXPECT_FALSE(open.LockedOverlay()->ActiveSelf());
    EXPECT_EQ(Txt(open.NameLabel()), "Piercing Rounds");
    EXPECT_EQ(Txt(open.LevelLabel()), "LV.0");
    EXPECT_EQ(Txt(open.MaxLevelLabel()), "MAX LV.5");
    EXPECT_EQ(Txt(open.CostLabel()), "1");
    EXPECT_EQ(Txt(open.CurrTextLabel()), Data().FindPerkTextOf(PerkType::Penetrate, 0));
    EXPECT_EQ(open.Icon()->Sprite(), Data().FindPerkSpriteOf(PerkType::Penetrate));
    EXPECT_EQ(Picture(open), open.CanBuySprite());

    PerkUpgradeElement& locked = PerkRow(3);
    EXPECT_TRUE(locked.LockedOverlay()->ActiveSelf());
    EXPECT_EQ(Txt(locked.LockedTextLabel()), "UNLOCK: Piercing Rounds Lv.2");
    // Its own icon and name, under the veil; level and price stay the template's.
    EXPECT_EQ(Txt(locked.NameLabel()), "Shotgun");
    EXPECT_EQ(locked.Icon()->Sprite(), Data().FindPerkSpriteOf(PerkType::MutipleBullet));
    EXPECT_EQ(Txt(locked.LevelLabel()), "LV.0");
    // Its first level costs 2: the picture still says whether that is affordable.
    EXPECT_EQ(Picture(locked), locked.CannotBuySprite());
    Gem::AddGem(1);
    // The lock plays no part in the picture: at 2 gems the row looks affordable although it is
    // still veiled. Refusing the sale is left to the purchase itself.
    EXPECT_EQ(Picture(locked), locked.CanBuySprite());
}

TEST_F(ShopPanels, ALockedPerkRefusesAPurchaseAndKeepsItsOverlay) {
    OpenPerks();
    // Well above the locked perk's price of 2, so only the lock can explain the refusal.
    Gem::AddGem(100);
    const int gems = Vars().Gem;
    PerkUpgradeElement& locked = PerkRow(3);
    ASSERT_EQ(locked.PerkTypeOf(), PerkType::MutipleBullet);
    Tap(BuyButtonOf(locked));
    EXPECT_EQ(Vars().Gem, gems);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::MutipleBullet), 0);
    EXPECT_TRUE(locked.LockedOverlay()->ActiveSelf());
    EXPECT_EQ(Lines("Play UpgadePerk"), 0);
}

TEST_F(ShopPanels, APerkLevelThatUnlocksAnotherRebuildsThePanelInItsNewOrder) {
    OpenPerks();
    Gem::AddGem(10);
    PerkUpgradeElement& knockBack = PerkRow(2);
    ASSERT_EQ(knockBack.PerkTypeOf(), PerkType::KnockBack);
    // After this tap `knockBack` still names the row from before the rebuild, so the checks below
    // fetch their rows again by index.
    Tap(BuyButtonOf(knockBack));  // level 1 unlocks Stun
    // Stun moves up from index 4 to 3, behind the perks already open, and pushes MutipleBullet
    // down to 4, where it stays locked because it waits for Piercing Rounds and not for this perk.
    const std::vector<PerkType> after = {PerkType::Penetrate,     PerkType::Dobitan,   PerkType::KnockBack,
                                         PerkType::Stun,          PerkType::MutipleBullet, PerkType::DotDamage,
                                         PerkType::Electric,      PerkType::InstantDeath};
    EXPECT_EQ(PerkOrder(), after);
    EXPECT_EQ(Txt(PerkRow(2).LevelLabel()), "LV.1");
    EXPECT_EQ(Txt(PerkRow(2).CurrTextLabel()), Data().FindPerkTextOf(PerkType::KnockBack, 1));
    EXPECT_FALSE(PerkRow(3).LockedOverlay()->ActiveSelf());
    EXPECT_EQ(Txt(PerkRow(3).NameLabel()), "Paralysis");
    EXPECT_TRUE(PerkRow(4).LockedOverlay()->ActiveSelf());
}

// The press runs the purchase inside the button's handler, and the purchase
// rebuilds the panel: the pressed row must outlive its own handler and go at
// the end of the frame, with the fresh rows laid out in its place.
TEST_F(ShopPanels, ARebuildFromInsideARowsOwnPressFreesTheOldRowsOnlyAtTheFramesEnd) {
    OpenPerks();
    Gem::AddGem(10);
    host::GameObject* holder = Hud().Find("PerkPanel/Elements");
    const size_t rows = Ui().GetPerkPanel()->Elements().size();
    PerkUpgradeElement& pressed = PerkRow(2);
    // The reference turns false once the row is freed, so it can be tested after the frame, when
    // the plain `pressed` and `button` must no longer be used.
    host::Ref<PerkUpgradeElement> old(&pressed);
    host::UIButton& button = BuyButtonOf(pressed);
    button.Press();
    // Still there, marked, and its last refresh (after the rebuild) ran.
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->Object().IsDestroyed());
    EXPECT_EQ(Txt(old->LevelLabel()), "LV.1");
    // Old rows marked for destruction remain children beside the new ones until the frame ends:
    // with 8 perks the holder has 16 children here.
    EXPECT_EQ(holder->ChildCount(), 2 * rows);
    auto* layout = holder->GetComponent<host::UIListLayout>();
    for (size_t i = 0; i < rows; ++i) {
        const host::Vec3 at = PerkRow(i).Object().LocalPosition();
        // The marked rows must take no place in the list. New row 3 sits three steps below the
        // first position, not eleven, as it would if the 8 old rows were counted.
        EXPECT_FLOAT_EQ(at.y, layout->First().y + layout->Step().y * static_cast<float>(i)) << i;
    }
    // The release goes to the old button while it still exists; running the frame first would free
    // it.
    button.Release();
    game.Run(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(holder->ChildCount(), rows);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::KnockBack), 1) << "one purchase, no repeat from a freed button";
}

TEST_F(ShopPanels, APerkAtItsLastLevelShowsMaxLevelAndTheBoughtPicture) {
    OpenPerks();
    Gem::RemoveGem(Vars().Gem);
    // Four levels cost 1 + 2 + 4 + 6 = 13 gems, which leaves 5. The same 5 must remain after the
    // press at the last level.
    Gem::AddGem(1 + 2 + 4 + 6 + 5);
    // The row is looked up again for each tap, because a perk purchase can replace the panel's
    // rows.
    for (int level = 1; level <= 4; ++level) Tap(BuyButtonOf(PerkRow(1)));
    PerkUpgradeElement& ricochet = PerkRow(1);
    ASSERT_EQ(ricochet.PerkTypeOf(), PerkType::Dobitan);
    EXPECT_EQ(Vars().FindLevelOfPerk(PerkType::Dobitan), 4);
    EXPECT_EQ(Txt(ricochet.CostLabel()), "Max Level");
    EXPECT_EQ(Txt(ricochet.LevelLabel()), "LV.4");
    // Unlike the stat row, this one shows the bought picture right after the last purchase, with
    // no further change of the balance.
    EXPECT_EQ(Picture(ricochet), ricochet.BoughtSprite());
    Tap(BuyButtonOf(ricochet));
    EXPECT_EQ(Vars().Gem, 5);
}

TEST_F(ShopPanels, ShopButtonsOpenOnePanelAtATimeAndMoveTheCamera) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
        bool statShown, perkShown;
        float cameraY;
        int clickSounds;
    };
    // A click that opens a panel, or switches to the other one, logs two sounds, and a click that
    // closes one logs a single sound. Stat, perk, perk therefore gives 2 + 2 + 1 = 5. The camera
    // sits at -6 while either panel is open, so a switch leaves it there.
    const Case cases[] = {
        {"nothing", {}, false, false, 0.f, 0},
        {"stat", {"StatShopButton"}, true, false, -6.f, 2},
        {"stat twice", {"StatShopButton", "StatShopButton"}, false, false, 0.f, 3},
        {"stat then perk", {"StatShopButton", "PerkShopButton"}, false, true, -6.f, 4},
        {"stat, perk, perk", {"StatShopButton", "PerkShopButton", "PerkShopButton"}, false, false, 0.f, 5},
        {"stat, perk, stat", {"StatShopButton", "PerkShopButton", "StatShopButton"}, true, false, -6.f, 6},
        {"perk", {"PerkShopButton"}, false, true, -6.f, 2},
    };
    for (const Case& c : cases) {
        Start();  // a fresh game for each sequence
        // Counted after the start, so that only the sounds of this sequence's own clicks enter the
        // difference.
        const int sounds = Lines("Play ButtonClick");
        for (const char* b : c.clicks) Click(b);
        EXPECT_EQ(Hud().Find("StatPanel")->ActiveSelf(), c.statShown) << c.name;
        EXPECT_EQ(Hud().Find("PerkPanel")->ActiveSelf(), c.perkShown) << c.name;
        EXPECT_EQ(Ui().IsPanelOn(), c.statShown || c.perkShown) << c.name;
        EXPECT_EQ(Ui().MainCamera()->Position().y, c.cameraY) << c.name;
        EXPECT_EQ(Ui().MainCamera()->Position().z, -10.f) << c.name;
        // The interface's camera and the scene's camera service are read separately, and both have
        // to show the move.
        EXPECT_EQ(game.Scene().Service<host::Camera>().Position().y, c.cameraY) << c.name;
        EXPECT_EQ(Lines("Play ButtonClick") - sounds, c.clickSounds) << c.name;
    }
}

}  // namespace
