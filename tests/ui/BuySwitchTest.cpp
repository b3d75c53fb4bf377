// The shops' x1 / x10 / MAX switch: one setting both panels show, a row's
// button with the levels a press takes and their price (x1 as ever), greyed
// while not one level is affordable, and a press that buys what it showed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/SettingChoice.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/scene/GameObject.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::BuyMode;
using Game::OutGame::ShopPurchase;
using Game::OutGame::UI::SettingChoice;
using Game::Util::Coin;
using Game::Util::GetReference;

// Apart from SetCoins the helpers only read, and they look their objects up at each call. The
// batch tests state every purse as a price from PriceOf, so they hold whatever the shipped prices
// are.
class BuySwitch : public ui_test::UiGame {
protected:
    const SettingChoice& Switch(const std::string& panel) {
        return *Hud().Find(panel + "/BuyMode")->GetComponent<SettingChoice>();
    }
    BuyMode Mode() { return GetReference::Settings()->Current().buyMode; }
    std::string Cost(const Game::OutGame::UI::ShopPanelElement& row) { return row.CostLabel()->Text(); }
    std::string Picture(const Game::OutGame::UI::ShopPanelElement& row) { return row.ButtonImage()->Sprite(); }
    // The price of `levels` levels of a stat from its level now.
    double PriceOf(StatType type, int levels) {
        // Each level's price is cut to whole coins before it is added, since cutting the sum would
        // differ: 1.6 and 1.6 make 2 here, not 3. The count starts at the level the stat has at
        // the time of the call.
        const auto* data = GetReference::DataManager();
        double sum = 0.0;
        for (int i = 0; i < levels; ++i)
            sum += std::trunc(data->GetCoinOfStat(type, GetReference::GetPlayerLevelOf(type) + i));
        return sum;
    }
    void SetCoins(double coins) {
        // The purse is emptied and refilled through Coin rather than written directly, and the
        // tests read a row's text right after this without asking for a redraw.
        Coin::RemoveCoin(Vars().Coin);
        Coin::AddCoin(coins);
    }
};

TEST_F(BuySwitch, OneSettingShownOnBothShopsAndRememberedInTheSettings) {
    EXPECT_EQ(Switch("StatPanel").Shown(), "x1");
    EXPECT_EQ(Switch("PerkPanel").Shown(), "x1");
    Click("StatShopButton");
    Click("StatPanel/BuyMode/X10");
    EXPECT_EQ(Mode(), BuyMode::X10);
    EXPECT_EQ(Switch("StatPanel").Shown(), "x10");
    EXPECT_EQ(Switch("PerkPanel").Shown(), "x10") << "the perk shop's switch follows";
    Click("StatShopButton");
    Click("PerkShopButton");
    Click("PerkPanel/BuyMode/Max");
    EXPECT_EQ(Switch("StatPanel").Shown(), "max");
    // The x10 press before it logs a different value, so this counts the one press on Max although
    // two switches show the setting.
    EXPECT_EQ(Lines("Setting BuyMode = max"), 1);

    // Kept in settings.json for the next start.
    Coin::AddCoin(1);  // a save follows
    GetReference::OutGameManager()->OnApplicationQuit();
    Start();
    EXPECT_EQ(Mode(), BuyMode::Max);
    EXPECT_EQ(Switch("PerkPanel").Shown(), "max");
}

TEST_F(BuySwitch, RowsShowTheLevelsAPressTakesAndTheirPriceAndGreyWhenNotOneIsAffordable) {
    const auto type = StatType::FireDelayLevel;
    auto& row = StatRow(type);
    Click("StatShopButton");
    // Three levels and a coin short of the fourth.
    SetCoins(PriceOf(type, 4) - 1);
    // No test step here presses a buy button, so the level stays put and this text can be compared
    // again at the end.
    const std::string x1 = Cost(row);
    EXPECT_EQ(x1, Coin::CurrencyToString(GetReference::DataManager()->GetCoinOfStat(type))) << "x1 as ever";

    Click("StatPanel/BuyMode/X10");
    // Ten are asked for but the purse stops one coin short of the fourth, so the batch shrinks to
    // three and the button stays lit.
    EXPECT_EQ(Cost(row), "<size=82%>x3</size>\n" + Coin::CurrencyToString(PriceOf(type, 3)));
    EXPECT_EQ(Picture(row), row.CanBuySprite());
    // More coins, more levels: the text follows the purse.
    Coin::AddCoin(PriceOf(type, 12));
    // The purse now holds twelve levels' price on top of what was there, so it is the mode that
    // stops the batch at ten.
    EXPECT_EQ(Cost(row), "<size=82%>x10</size>\n" + Coin::CurrencyToString(PriceOf(type, 10)));
    Click("StatPanel/BuyMode/Max");
    // The count comes from the quote itself. It must pass ten, or Max could not be told from x10.
    const int most = ShopPurchase::QuoteStat(type, BuyMode::Max).levels;
    EXPECT_GT(most, 10);
    EXPECT_EQ(Cost(row), "<size=82%>x" + std::to_string(most) + "</size>\n" +
                             Coin::CurrencyToString(PriceOf(type, most)));

    // Nothing affordable: the one level a press would try, greyed.
    SetCoins(0);
    // An empty purse does not bring the batch down to x0: it keeps one level and that level's
    // price.
    EXPECT_EQ(Cost(row), "<size=82%>x1</size>\n" + Coin::CurrencyToString(PriceOf(type, 1)));
    EXPECT_EQ(Picture(row), row.CannotBuySprite());

    Click("StatPanel/BuyMode/X1");
    EXPECT_EQ(Cost(row), x1) << "back to the single level's cost alone";
}

TEST_F(BuySwitch, APressBuysTheLevelsItShowedAndTheRowMovesOn) {
    const auto type = StatType::AttackLevel;
    auto& row = StatRow(type);
    Click("StatShopButton");
    Click("StatPanel/BuyMode/X10");
    const int before = GetReference::GetPlayerLevelOf(type);
    SetCoins(PriceOf(type, 6));
    // The 13 characters are the 10 of the size tag, then "x6" and the "<" that closes it, which
    // rules out a number such as x60.
    EXPECT_EQ(Cost(row).substr(0, 13), "<size=82%>x6<");
    BuyButtonOf(row).Press();
    BuyButtonOf(row).Release();
    EXPECT_EQ(GetReference::GetPlayerLevelOf(type), before + 6);
    // Exact equality holds because the purse was set to the same sum of whole-coin prices that the
    // press spends.
    EXPECT_EQ(Vars().Coin, 0.0);
    // The sound is logged once for each level of the batch, not once for the press.
    EXPECT_EQ(Lines("Play UpgradeStat"), 6);
    EXPECT_EQ(row.LevelLabel()->Text(), "Lv." + std::to_string(before + 6));
    EXPECT_EQ(Picture(row), row.CannotBuySprite());
}

TEST_F(BuySwitch, PerkRowsShowTheirBatchInGemsAndLockedRowsKeepTheirVeil) {
    Click("PerkShopButton");
    Game::Util::Gem::AddGem(100);
    Click("PerkPanel/BuyMode/X10");
    auto& first = PerkRow(0);
    const auto quote = ShopPurchase::QuotePerk(first.PerkTypeOf(), BuyMode::X10);
    // With a batch of one, the text below would not show that x10 reached the perk row.
    ASSERT_GT(quote.levels, 1);
    EXPECT_EQ(Cost(first), "<size=82%>x" + std::to_string(quote.levels) + "</size>\n" +
                               Game::Util::Gem::DisplayGem(static_cast<float>(quote.price)));
    // The last row is taken as a locked one; the assertion stops the test if the content no longer
    // makes it so.
    auto& locked = PerkRow(Ui().GetPerkPanel()->Elements().size() - 1);
    ASSERT_TRUE(locked.IsLocked());
    EXPECT_EQ(Cost(locked).find("<size"), std::string::npos);
}

}  // namespace
