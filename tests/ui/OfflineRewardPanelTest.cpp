// The offline-reward panel: its texts, and whether the start shows it.
#include <gtest/gtest.h>

#include <chrono>

#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/OfflineRewardPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::OutGame::UI::OfflineRewardPanel;

// Tests the reward at two levels. One test hands the panel minutes and an amount and reads its
// three labels; another quits, moves the game's clock on and starts again to see what is paid and
// shown. Panel() looks the panel up at each call, because ComeBack starts the game anew.
class OfflineReward : public ui_test::UiGame {
protected:
    OfflineRewardPanel& Panel() { return *Ui().OfflineReward(); }
    // Quits on wave `waveNum`, stays away `minutes`, and starts again.
    void ComeBack(int waveNum, int minutes) {
        // The order matters: the wave is set before the quit so that the next start finds it, and
        // the clock moves between quit and start so that the start measures the gap.
        Vars().WaveNum = waveNum;
        Game::Util::GetReference::OutGameManager()->OnApplicationQuit();
        game.Clock()->Advance(std::chrono::minutes(minutes));
        Start();
    }
};

TEST_F(OfflineReward, TheTextsTellTheMinutesTheRatePerMinuteAndTheTotal) {
    struct Case {
        int minutes;
        double reward;
        const char *time, *rate, *total;
    };
    // The rate is reward over minutes: 4500 / 90 = 50, and 100 / 7 is rounded to 14.286. With zero
    // minutes there is nothing to divide by, and a bare "0" is expected.
    const Case cases[] = {
        {0, 0.0, "TOTAL TIME: 0MIN", "0", "0"},
        {90, 4500.0, "TOTAL TIME: 90MIN", "50\n/1MIN", "4.5k"},
        {480, 10080.0, "TOTAL TIME: 480MIN", "21\n/1MIN", "10.08k"},
        {7, 100.0, "TOTAL TIME: 7MIN", "14.286\n/1MIN", "100"},
    };
    for (const Case& c : cases) {
        Panel().Init(c.minutes, c.reward);
        EXPECT_EQ(Panel().TimeLabel()->Text(), c.time);
        EXPECT_EQ(Panel().TimePerRewardLabel()->Text(), c.rate);
        EXPECT_EQ(Panel().RewardsLabel()->Text(), c.total);
    }
}

TEST_F(OfflineReward, AFirstStartShowsNoPanel) { EXPECT_FALSE(Panel().Object().ActiveSelf()); }

TEST_F(OfflineReward, ThePanelIsShownFromTheSecondWaveOnAndThePlayerIsPaidEitherWay) {
    struct Case {
        int waveNum;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{4, true}}) {
        // Read afresh each round, since the balance already holds the rewards of the rounds
        // before.
        const double coins = Vars().Coin;
        ComeBack(c.waveNum, 90);
        EXPECT_EQ(Panel().Object().ActiveSelf(), c.shown) << c.waveNum;
        EXPECT_EQ(Ui().timeSpan, 90);
        // Without this a reward of zero would satisfy the balance check below.
        EXPECT_GT(Ui().offlineCoin, 0.0) << c.waveNum;
        EXPECT_DOUBLE_EQ(Vars().Coin, coins + Ui().offlineCoin) << "credited at load, shown or not";
        EXPECT_EQ(Panel().TimeLabel()->Text(), "TOTAL TIME: 90MIN");
        EXPECT_EQ(Panel().RewardsLabel()->Text(), Game::Util::Coin::CurrencyToString(Ui().offlineCoin));
        EXPECT_EQ(Panel().TimePerRewardLabel()->Text(),
                  Game::Util::Coin::CurrencyToString(Ui().offlineCoin / 90) + "\n/1MIN");
    }
    // Closing only hides it: the coins stay as they were.
    const double coins = Vars().Coin;
    Panel().ExitButton()->Click();
    EXPECT_FALSE(Panel().Object().ActiveSelf());
    EXPECT_EQ(Vars().Coin, coins);
}

}  // namespace
