// Holding a buy button: one purchase at the press, the next after a second of
// scaled time, then ten a second until the release.
#include <gtest/gtest.h>

#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/Util/Coin.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Data::StatType;

class HoldToBuy : public ui_test::UiGame {
protected:
    void SetUp() override {
        UiGame::SetUp();
        Click("StatShopButton");  // a hidden panel's buttons hear nothing
        Game::Util::Coin::AddCoin(1e300);
    }
    host::UIButton& Buy() { return BuyButtonOf(StatRow(StatType::AttackLevel)); }
    int Level() { return Vars().Stat.Level(Game::Data::StatType::AttackLevel); }
};

TEST_F(HoldToBuy, HoldingBuysAtThePressAfterASecondAndThenTenTimesASecond) {
    struct Case {
        const char* name;
        float timeScale;
        float dt;
        int frames;
        int purchases;
    };
    // About 1.5 s of real time in frames of 17 ms; each wait ends at the
    // first frame at or after its deadline. At scale 1: at 0, 1.003, 1.105,
    // 1.207, 1.309 and 1.411 s. At scale 2 the hold reaches 3 s of game time:
    // at 0, then from 1.02 s every three frames (0.102 s). At scale 0 the
    // first wait never ends. With frames of exactly 1/64 s the hold is exactly
    // 1 s when the first wait ends, not more, so the second wait is a whole
    // second again and falls after the release.
    const Case cases[] = {
        {"normal speed", 1.f, 0.017f, 88, 6},
        {"fast mode", 2.f, 0.017f, 88, 21},
        {"stopped", 0.f, 0.017f, 88, 1},
        {"hold exactly one second at the first repeat", 1.f, 1.f / 64.f, 96, 2},
    };
    for (const Case& c : cases) {
        game.Scene().SetTimeScale(c.timeScale);
        const int before = Level();
        Buy().Press();
        game.Run(c.frames, c.dt);
        Buy().Release();
        EXPECT_EQ(Level() - before, c.purchases) << c.name;
        game.Scene().SetTimeScale(1.f);
        game.Run(120);
        EXPECT_EQ(Level() - before, c.purchases) << c.name << ": nothing after the release";
    }
}

TEST_F(HoldToBuy, ATapBuysOnceAndTheNextPressStartsWithTheLongWaitAgain) {
    const int before = Level();
    Buy().Press();
    Buy().Release();
    EXPECT_EQ(Level(), before + 1);

    Buy().Press();
    game.Run(66);  // 1.1 s held: the first repeat came at 1.0 s
    Buy().Release();
    ASSERT_EQ(Level(), before + 3);
    Buy().Press();
    game.Run(30);  // half a second: the wait is a whole second again
    Buy().Release();
    EXPECT_EQ(Level(), before + 4);
}

TEST_F(HoldToBuy, AReleaseWithoutAPressLeavesTheButtonIdle) {
    auto* button = StatRow(StatType::AttackLevel).UpgradeButton();
    button->OnPointerUp();
    EXPECT_FALSE(button->ButtonPressed());
    const int before = Level();
    game.Run(120);
    EXPECT_EQ(Level(), before);
}

}  // namespace
