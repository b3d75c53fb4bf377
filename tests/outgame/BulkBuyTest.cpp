// One press in x10 or MAX buys exactly what that many single presses in a row
// would: the same levels, coins, sounds, saves and saved file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Data/Enums.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "tests/outgame/SaveGame.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::BuyMode;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

struct BuyCase {
    const char* name;
    bool perk;
    StatType stat;
    PerkType perkType;
    int startLevel;  // of the stat; perks start at 0
    double coins;    // for a stat; for a perk the gems
    BuyMode mode;
    int levels;      // one press in `mode` buys this many
};

struct Outcome {
    int level = 0;
    double coins = 0.0;
    int gems = 0;
    int sounds = 0;
    std::vector<std::string> saves;  // the save texts handed to the writer, in order
    std::string saved;
};

host::UIButton& BuyButton(Game::OutGame::UI::ShopPanelElement& row) {
    return *row.UpgradeButton()->Object().GetComponent<host::UIButton>();
}

// The row's buy button of the item, on its open panel.
host::UIButton& ButtonOf(const BuyCase& s) {
    auto* ui = GetReference::UIManager();
    const auto& rows = s.perk ? ui->GetPerkPanel()->Elements() : ui->GetStatPanel()->Elements();
    for (const auto& ref : rows)
        if (ref && !ref->Object().IsDestroyed() &&
            (s.perk ? ref->PerkTypeOf() == s.perkType : ref->StatTypeOf() == s.stat))
            return BuyButton(*ref.Get());
    throw std::runtime_error("no row");
}

// A new game set up as `s` says, then `presses` taps of the row's button in `mode`.
Outcome Play(const BuyCase& s, BuyMode mode, int presses) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    EXPECT_TRUE(game.Load());
    game.Run(1);
    auto& vars = *GetReference::OutGameVariables();
    auto* settings = GetReference::Settings();
    std::string error;
    EXPECT_TRUE(settings->Set("BuyMode", std::string(Game::OutGame::GameSettings::NameOf(mode)), error)) << error;
    if (!s.perk) vars.StatLevelUp(s.stat, s.startLevel);
    vars.Coin = s.perk ? 0.0 : s.coins;
    vars.Gem = s.perk ? static_cast<int>(s.coins) : 0;
    auto* ui = GetReference::UIManager();
    (s.perk ? ui->ShopButton2() : ui->ShopButton1())->TurnOnOff();  // open the shop: its buttons take presses
    const char* sound = s.perk ? "Play UpgadePerk" : "Play UpgradeStat";
    const int soundsBefore = testing_support::CountLogLines(game.Scene(), sound);
    // Every save text the writer is handed from here on, in order.
    std::vector<std::string> texts;
    GetReference::OutGameManager()->SaveManager()->Writer().SetObserver(
        [&](const Game::OutGame::Save::SaveTexts& t) { texts.push_back(t.dataText); });
    for (int i = 0; i < presses; ++i) {
        EXPECT_TRUE(ButtonOf(s).Tap()) << s.name;
        game.Run(1);  // a rebuilt perk panel is in place by the next frame
    }
    Outcome o;
    o.level = s.perk ? vars.FindLevelOfPerk(s.perkType) : GetReference::GetPlayerLevelOf(s.stat);
    o.coins = vars.Coin;
    o.gems = vars.Gem;
    o.sounds = testing_support::CountLogLines(game.Scene(), sound) - soundsBefore;
    auto* saves = GetReference::OutGameManager()->SaveManager();
    saves->Flush();
    saves->Writer().SetObserver({});
    o.saves = std::move(texts);
    o.saved = outgame_test::ReadText(saves->SaveDataFile());
    return o;
}

}  // namespace

TEST(BulkBuy, OnePressBuysWhatSinglePressesInARowWould) {
    // Attack costs 40, 48, 58, 70, 84, 101, 121, 145, 174, ... (841 for the first nine).
    // Range ends at level 31 (its table has 31 rows). Piercing costs 1, 2, 3, 5, 8 gems.
    const BuyCase cases[] = {
        {"x10 with coins to spare", false, StatType::AttackLevel, {}, 1, 1e9, BuyMode::X10, 10},
        {"x10 at the coins' limit", false, StatType::AttackLevel, {}, 1, 40 + 48 + 58, BuyMode::X10, 3},
        {"x10 one coin short of the third", false, StatType::AttackLevel, {}, 1, 40 + 48 + 57, BuyMode::X10, 2},
        {"x10 at the table's end", false, StatType::RangeLevel, {}, 28, 1e12, BuyMode::X10, 3},
        {"max at the coins' limit", false, StatType::AttackLevel, {}, 1, 1000, BuyMode::Max, 9},
        {"max at the table's end", false, StatType::RangeLevel, {}, 25, 1e12, BuyMode::Max, 6},
        {"max with nothing affordable", false, StatType::AttackLevel, {}, 1, 39, BuyMode::Max, 0},
        {"max of a perk at the gems' limit", true, {}, PerkType::Penetrate, 0, 1 + 2 + 3, BuyMode::Max, 3},
        {"x10 of a perk to its last level", true, {}, PerkType::Penetrate, 0, 100, BuyMode::X10, 5},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome batch = Play(c, c.mode, 1);
        // As many single presses as the batch took, and where coins, gems or
        // the table stopped it one more, which the shop refuses.
        const bool stopped = c.levels < ShopPurchase::LevelsOf(c.mode);
        const Outcome singles = Play(c, BuyMode::X1, c.levels + (stopped ? 1 : 0));
        const int start = c.perk ? 0 : c.startLevel;
        EXPECT_EQ(batch.level - start, c.levels);
        EXPECT_EQ(batch.level, singles.level);
        EXPECT_EQ(batch.coins, singles.coins);
        EXPECT_EQ(batch.gems, singles.gems);
        EXPECT_EQ(batch.sounds, c.levels);
        EXPECT_EQ(batch.sounds, singles.sounds);
        EXPECT_EQ(batch.saves, singles.saves) << "the same saves, text for text";
        EXPECT_EQ(batch.saves.size(), static_cast<size_t>(c.levels)) << "one save a level, its price and level together";
        EXPECT_EQ(batch.saved, singles.saved);
    }
}

TEST(BulkBuy, HoldingTheButtonRepeatsTheWholeBatch) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto& vars = *GetReference::OutGameVariables();
    std::string error;
    ASSERT_TRUE(GetReference::Settings()->Set("BuyMode", "x10", error)) << error;
    vars.Coin = 1e300;
    GetReference::UIManager()->ShopButton1()->TurnOnOff();
    const BuyCase attack{"hold", false, StatType::AttackLevel, {}, 1, 0, BuyMode::X10, 10};
    host::UIButton& buy = ButtonOf(attack);
    // About 1.5 s held at frames of 17 ms: presses at 0, about 1 s, then every
    // 0.1 s (six in all, as for x1), each of ten levels.
    buy.Press();
    game.Run(88, 0.017f);
    buy.Release();
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::AttackLevel), 1 + 6 * 10);
}

TEST(BulkBuy, TheQuoteIsWhatAPressThenTakes) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto& vars = *GetReference::OutGameVariables();
    for (BuyMode mode : {BuyMode::X1, BuyMode::X10, BuyMode::Max}) {
        SCOPED_TRACE(std::string(Game::OutGame::GameSettings::NameOf(mode)));
        vars.Coin = 5000.0;
        const auto quote = ShopPurchase::QuoteStat(StatType::FireDelayLevel, mode);
        const int before = GetReference::GetPlayerLevelOf(StatType::FireDelayLevel);
        const auto result = ShopPurchase::BuyStatBatch(StatType::FireDelayLevel, mode, nullptr);
        EXPECT_EQ(result.levels, quote.levels);
        EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::FireDelayLevel) - before, quote.levels);
        EXPECT_DOUBLE_EQ(5000.0 - vars.Coin, quote.price);
        EXPECT_LE(quote.levels, ShopPurchase::LevelsOf(mode));
        EXPECT_GE(quote.levels, 1);
    }
    // Nothing affordable: no levels, and the price of the one that is not.
    vars.Coin = 1.0;
    const auto none = ShopPurchase::QuoteStat(StatType::AttackLevel, BuyMode::Max);
    EXPECT_EQ(none.levels, 0);
    EXPECT_EQ(none.price, ShopPurchase::StatPrice(StatType::AttackLevel));
    // A locked perk sells nothing in any mode.
    vars.Gem = 100;
    EXPECT_EQ(ShopPurchase::QuotePerk(PerkType::MutipleBullet, BuyMode::Max).levels, 0);
    EXPECT_EQ(ShopPurchase::BuyPerkBatch(PerkType::MutipleBullet, BuyMode::Max, nullptr).result,
              Game::OutGame::PurchaseResult::Locked);
    EXPECT_EQ(vars.Gem, 100);
}
