// The heads-up display inside the whole game: start-up, the wave caption and
// timer, the defence-line count, the counters and the fast button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/EnemyBounded.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"
#include "host/ui/UISlider.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::OutGame::UI::EnemyBounded;
using Game::OutGame::UI::UIManager;
using Game::Util::GetReference;

// Runs the HUD inside a loaded game and reads it back through the UI tree. A test drives the enemy
// manager, a counter or the fast button, then compares label texts, the timer's slider or the
// scene's time scale. SetUp loads the game and runs one frame before it looks for the "UI" root.
// The pointers it keeps lead into that scene, so they are good only while the scene lives.
class HudSession : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::QuietWaves(game);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        hud = game.Scene().FindRoot("UI");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `hud` and
        // `ui` without checking them again.
        ASSERT_NE(hud, nullptr);
        ui = hud->GetComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        // Normally the out-game root does this at its start; a second call
        // must change nothing.
        ui->Init();
    }
    // The path must name an object that carries a label, since neither lookup is checked before it
    // is used.
    const std::string& Label(const char* path) { return hud->Find(path)->GetComponent<host::UILabel>()->Text(); }

    testing_support::TestGame game;
    host::GameObject* hud = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(HudSession, InitLogsOnceAndTheFastButtonTogglesCaptionAndSpeed) {
    ui->Init();
    EXPECT_TRUE(ui->IsInit());
    EXPECT_EQ(testing_support::CountLogLines(game.Scene(), "Init UIManager"), 1);

    auto* fast = hud->Find("FastButton")->GetComponent<host::UIButton>();
    ASSERT_EQ(Label("FastButton/Caption"), "X1");
    ASSERT_EQ(game.Scene().TimeScale(), 1.f);
    fast->Click();
    EXPECT_EQ(Label("FastButton/Caption"), "X2");
    EXPECT_EQ(game.Scene().TimeScale(), 2.f);
    fast->Click();
    EXPECT_EQ(Label("FastButton/Caption"), "X1");
    EXPECT_EQ(game.Scene().TimeScale(), 1.f);
}

TEST_F(HudSession, WaveCaptionShowsTheWaveCountedFromOne) {
    auto* waves = GetReference::EnemyManager();
    // Wave numbers start at 0 in the manager: 0 reads "WAVE 1" and 19 reads "WAVE 20".
    for (int wave : {0, 4, 19}) {
        waves->PlayWave(wave);
        ui->UpdateWaveUI();
        EXPECT_EQ(Label("Wave"), "WAVE " + std::to_string(wave + 1));
    }
}

TEST_F(HudSession, WaveCaptionFollowsAClearedWaveAndAWaveLost) {
    auto* waves = GetReference::EnemyManager();
    waves->PlayWave(2);
    EXPECT_EQ(Label("Wave"), "WAVE 3");
    // Seconds become frames at 60 a second. The cast drops a fraction of a frame, and the two
    // extra frames make up for it and step over the limit.
    game.Run(static_cast<int>(waves->MaxTime() * 60.f) + 2);  // past the time limit
    EXPECT_EQ(Label("Wave"), "WAVE 4");
    GetReference::PlayerManager()->OnDead().Invoke();  // fifty at the defence line
    EXPECT_EQ(Label("Wave"), "WAVE 3");
}

TEST_F(HudSession, StartingFastGoesThroughTheFastButtonsOwnSwitch) {
    // A plain toggle would fall back to X1 in the second round, so this tells setting from
    // toggling.
    for (int round = 0; round < 2; ++round) {  // a second call changes nothing
        ui->SetFast(true);
        EXPECT_EQ(Label("FastButton/Caption"), "X2");
        EXPECT_EQ(game.Scene().TimeScale(), 2.f);
    }
    // One click has to bring normal speed back, which it does only if SetFast left the button's
    // own state switched on.
    hud->Find("FastButton")->GetComponent<host::UIButton>()->Click();
    EXPECT_EQ(Label("FastButton/Caption"), "X1");
    EXPECT_EQ(game.Scene().TimeScale(), 1.f);
    ui->SetFast(false);
    EXPECT_EQ(Label("FastButton/Caption"), "X1");
    EXPECT_EQ(game.Scene().TimeScale(), 1.f);
}

TEST_F(HudSession, WaveTimerShowsTheShareOfTheTimeLimitPassed) {
    auto* waves = GetReference::EnemyManager();
    waves->PlayWave(0);
    game.Run(180);  // 3 s
    ASSERT_GT(waves->MaxTime(), 0.f);
    float value = hud->Find("WaveTimer")->GetComponent<host::UISlider>()->Value();
    // Rules out a slider stuck at 0 beside a clock that never ran, which the comparison below
    // would accept.
    EXPECT_GT(value, 0.f);
    EXPECT_NEAR(value, waves->CurrTime() / waves->MaxTime(), 1e-3f);
}

TEST_F(HudSession, EnemyCountIsDrawnLargeInCrimsonOutOfFifty) {
    EXPECT_EQ(Label("EnemyCount"), "<size=120%><color=#C41E3A>0</color></size> / 50");
    EXPECT_EQ(EnemyBounded::CountText(7), "<size=120%><color=#C41E3A>7</color></size> / 50");
}

TEST_F(HudSession, CountersFollowCoinAndGemChanges) {
    auto* vars = GetReference::OutGameVariables();
    Game::Util::Coin::AddCoin(4500.0);
    EXPECT_EQ(Label("Coin"), Game::Util::Coin::CurrencyToString(vars->Coin));
    Game::Util::Gem::AddGem(3);
    EXPECT_EQ(Label("Gem"), std::to_string(vars->Gem));
}

}  // namespace
