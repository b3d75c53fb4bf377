// Coins and gems: the currency text, and what every earning or spending step
// does in a running game (amount, event, save; in that order, once each).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "tests/outgame/SaveGame.h"

namespace {

using Game::Util::Coin;
using Game::Util::Gem;
using outgame_test::ReadText;
using outgame_test::SaveGame;
using outgame_test::ScratchDir;

// The unit follows from the size before rounding: 999999.9996 is below a million, so it is divided
// by 1000 and 999.9999996 then rounds to "1000k". From 1e21 on the units give way to an exponent
// of at least three digits. -0.0001 rounds to zero and loses its sign.
TEST(CurrencyText, AbbreviatesByThousandsWithAtMostThreeDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.5, "0.5"},
        {999, "999"},
        {12.5, "12.5"},
        {1.2346, "1.235"},  // the last kept decimal is rounded, not cut
        {1000, "1k"},
        {1500, "1.5k"},
        {999999, "999.999k"},
        {999999.9996, "1000k"},  // the unit is chosen before the decimals are cut
        {2e6, "2M"},
        {3.25e9, "3.25G"},
        {4e12, "4T"},
        {5e15, "5P"},
        {1e18, "1E"},
        {999e18, "999E"},
        {1e21, "1.00e+021"},
        {1.5e21, "1.50e+021"},
        {2.5e100, "2.50e+100"},
        {-1234567, "-1234567"},  // never abbreviated
        {-12.5, "-12.5"},
        {-0.0001, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Coin::CurrencyToString(c.value), c.text) << c.value;
}

TEST(CurrencyText, NonFiniteValuesGetAWordNotGarbage) {
    EXPECT_EQ(Coin::CurrencyToString(std::nan("")), "NaN");
    EXPECT_EQ(Coin::CurrencyToString(INFINITY), "Infinity");
    EXPECT_EQ(Coin::CurrencyToString(-INFINITY), "-Infinity");
}

TEST(GemText, ShortestFormWithoutDecimalsForWholeNumbers) {
    EXPECT_EQ(Gem::DisplayGem(5.f), "5");
    EXPECT_EQ(Gem::DisplayGem(120.f), "120");
    EXPECT_EQ(Gem::DisplayGem(0.f), "0");
    EXPECT_EQ(Gem::DisplayGem(1.5f), "1.5");
}

// A started game whose first wave pays 1.5 times the coins.
class CurrencyInGame : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<SaveGame>(scratch_ / "data",
                                           std::make_shared<host::FixedClock>(outgame_test::TestNow()),
                                           outgame_test::ContentWithFirstWaveGold(scratch_, 1.5f));
        game_->Start();
        // The 1.5 multiplier belongs to the first wave, so the payout checks hold only while the
        // wave index is 0.
        ASSERT_EQ(game_->Vars().WaveNum, 0);
        auto& events = *game_->Root().OutGameEvents();
        // At each raise: how many saves had been written, and what the file said.
        events.UpdateCoin.AddListener([this] {
            // Saves() flushes before counting, so a save requested ahead of the event would
            // already be in this number. A count equal to the one before the step therefore shows
            // that the event came first.
            coinEvents_.push_back(Saves());
            coinOnDiskAtEvent_ = CoinOnDisk();
        });
        events.UpdateGem.AddListener([this] { gemEvents_.push_back(Saves()); });
        // Taken last, so that saves made while the game starts are not counted as new.
        savesBefore_ = Saves();
    }

    // A save is told once it is on disk: waited for first.
    int Saves() {
        game_->Saves().Flush();
        return game_->CountLinesStartingWith("Save Success: ");
    }
    int NewSaves() { return Saves() - savesBefore_; }
    double CoinOnDisk() { return nlohmann::json::parse(ReadText(game_->SaveFile()))["Coin"].get<double>(); }
    int GemOnDisk() { return nlohmann::json::parse(ReadText(game_->SaveFile()))["Gem"].get<int>(); }

    // Declared before game_ and so destroyed after it: the folder object outlives the game that
    // keeps its data there.
    ScratchDir scratch_;
    std::unique_ptr<SaveGame> game_;
    std::vector<int> coinEvents_, gemEvents_;
    // Starts at -1 so that an event that never came is not mistaken for a saved balance.
    double coinOnDiskAtEvent_ = -1;
    int savesBefore_ = 0;
};

TEST_F(CurrencyInGame, AKillPaysTheWaveMultiplierRaisesOnceThenSavesOnce) {
    const double before = game_->Vars().Coin;
    Coin::AddCoinEnemyDead(10);
    // The wave multiplier applies to the amount passed in: 10 * 1.5 = 15.
    EXPECT_DOUBLE_EQ(game_->Vars().Coin, before + 15);
    ASSERT_EQ(coinEvents_.size(), 1u);
    EXPECT_EQ(coinEvents_[0], savesBefore_) << "the counter refreshes before the save";
    // While the event runs, the file still holds the balance from before the kill.
    EXPECT_EQ(coinOnDiskAtEvent_, before);
    EXPECT_EQ(NewSaves(), 1);
    EXPECT_DOUBLE_EQ(CoinOnDisk(), before + 15);
}

TEST_F(CurrencyInGame, EarningAndSpendingEachRaiseAndSaveOnce) {
    const double start = game_->Vars().Coin;
    Coin::AddCoin(7.25);
    Coin::RemoveCoin(100);
    EXPECT_DOUBLE_EQ(game_->Vars().Coin, start + 7.25 - 100);
    // The first event sees no new save, the second sees the one made by AddCoin. Each step thus
    // finishes its own save request before the next one raises its event.
    EXPECT_EQ(coinEvents_, (std::vector<int>{savesBefore_, savesBefore_ + 1}));
    EXPECT_EQ(NewSaves(), 2);
    EXPECT_DOUBLE_EQ(CoinOnDisk(), start + 7.25 - 100);

    const int gems = game_->Vars().Gem;
    Gem::AddGem(3);
    Gem::RemoveGem(2);
    EXPECT_EQ(game_->Vars().Gem, gems + 1);
    // The counts carry on from the two coin saves above, so the gem events see 2 and 3 new saves,
    // and the total ends at 4.
    EXPECT_EQ(gemEvents_, (std::vector<int>{savesBefore_ + 2, savesBefore_ + 3}));
    EXPECT_EQ(NewSaves(), 4);
    EXPECT_EQ(GemOnDisk(), gems + 1);
}

TEST_F(CurrencyInGame, AnEqualAmountIsAffordable) {
    game_->Vars().Coin = 250;
    game_->Vars().Gem = 4;
    EXPECT_TRUE(Coin::CompareCoint(250));
    EXPECT_TRUE(Coin::CompareCoint(249.5));
    // The price is compared with its fraction: 250.01 is out of reach with 250, though both have
    // the same whole part.
    EXPECT_FALSE(Coin::CompareCoint(250.01));
    EXPECT_TRUE(Gem::CompareGem(4));
    EXPECT_FALSE(Gem::CompareGem(5));
}

TEST_F(CurrencyInGame, ResetRaisesTheEventButNeverSaves) {
    game_->Vars().Coin = 500;
    game_->Vars().Gem = 9;
    // The amounts above were assigned directly, which neither raises an event nor saves, so this
    // text still holds the older values. The single event counted for each currency below comes
    // from its reset.
    const std::string onDisk = ReadText(game_->SaveFile());
    Coin::ResetCoin();
    Gem::ResetGem();
    EXPECT_EQ(game_->Vars().Coin, 0);
    EXPECT_EQ(game_->Vars().Gem, 0);
    EXPECT_EQ(coinEvents_.size(), 1u);
    EXPECT_EQ(gemEvents_.size(), 1u);
    EXPECT_EQ(NewSaves(), 0);
    // The whole text is compared, so a change to any other saved value would fail here too.
    EXPECT_EQ(ReadText(game_->SaveFile()), onDisk);
}

TEST_F(CurrencyInGame, GemsStopAtTheLimitInsteadOfWrapping) {
    // One below the limit, so adding 5 would pass INT_MAX by 4; the sum is held at INT_MAX.
    game_->Vars().Gem = INT_MAX - 1;
    Gem::AddGem(5);
    EXPECT_EQ(game_->Vars().Gem, INT_MAX);
    // The same at the lower end: taking 5 from INT_MIN + 1 stops at INT_MIN. RemoveGem does not
    // stop at zero.
    game_->Vars().Gem = INT_MIN + 1;
    Gem::RemoveGem(5);
    EXPECT_EQ(game_->Vars().Gem, INT_MIN);
}

}  // namespace
