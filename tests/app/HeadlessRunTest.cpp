// The headless runner's loop inside a real game: timed actions run at their
// game time through the shop, fast-button and sound-button operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/ActionScript.h"
#include "app/common/HeadlessRun.h"
#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "host/system/FixedClock.h"
#include "host/scene/Scene.h"
#include "tests/support/TestGame.h"

namespace {

using app::HeadlessRun;
using Game::Data::PerkType;
using Game::Data::StatType;
using Game::Util::GetReference;

// A script that does not parse fails the test through EXPECT and yields no actions, since ASSERT
// cannot be used where a value is returned. The message then shows the parser's error beside
// whatever the empty run breaks.
std::vector<app::Action> Script(const std::string& text) {
    std::string error;
    auto actions = app::ActionScript::Parse(text, "test.actions", error);
    EXPECT_TRUE(actions) << error;
    return actions ? *actions : std::vector<app::Action>{};
}

// Sets the length both in seconds and in the frames that make it up. Adding 0.5 before the cast
// rounds to the nearest frame: with a float dt of 1/60, 100 seconds divide to just under 6000,
// which plain truncation would make 5999.
app::RunnerOptions Seconds(double seconds) {
    app::RunnerOptions o;
    o.seconds = seconds;
    o.runSeconds = seconds;
    o.runFrames = static_cast<uint64_t>(seconds / static_cast<double>(o.dt) + 0.5);
    return o;
}

// The log lines that contain `part`.
std::vector<std::string> LinesWith(host::Scene& scene, const std::string& part) {
    // Lines keep the log's order, which lets a test say which refusal came first.
    std::vector<std::string> out;
    for (const auto& l : scene.GetLog().Lines())
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

TEST(HeadlessRunActions, RunAtTheirGameTimeAsThePlayerWouldAndRefusalsChangeNothing) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    // A new game holds 1000 coins and 1 gem; Stun is locked until KnockBack is taken.
    const auto options = Seconds(100);
    // Each line depends on those before it. Stun is first refused as locked; KnockBack then takes
    // the only gem and unlocks it; the second try fails for want of gems. These three share the
    // time 1, so their file order decides the outcome. The range purchase at 5 lies behind the
    // quit at 4 and must never happen.
    HeadlessRun run(game.Session(), options, Script("0.5 buy-stat AttackLevel\n"
                                                    "1 buy-perk Stun\n"
                                                    "1 buy-perk KnockBack\n"
                                                    "1 buy-perk Stun\n"
                                                    "2 fast\n"
                                                    "3 sound off\n"
                                                    "3 sound off\n"
                                                    "4 quit\n"
                                                    "5 buy-stat RangeLevel\n"));
    // Started by hand so that the coins and the attack price can be read before the run changes
    // them.
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    const double coinsAtStart = vars.Coin;
    const int attackPrice = Game::OutGame::ShopPurchase::StatCost(StatType::AttackLevel);

    EXPECT_EQ(run.Run(), HeadlessRun::End::Quit);
    // Two seconds at normal speed, then two seconds of game time in fast mode.
    EXPECT_EQ(run.FramesRun(), 120u + 60u);
    EXPECT_EQ(game.Scene().TimeScale(), 2.f);
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::AttackLevel), 2);
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::RangeLevel), 1) << "nothing runs after the quit";
    EXPECT_GE(vars.Coin, coinsAtStart - attackPrice) << "the price was paid once, and kills pay";
    EXPECT_EQ(vars.FindLevelOfPerk(PerkType::KnockBack), 1);
    EXPECT_EQ(vars.FindLevelOfPerk(PerkType::Stun), 0);
    EXPECT_EQ(vars.Gem, 0);
    EXPECT_FALSE(vars.SoundOn);

    const auto refused = LinesWith(game.Scene(), "refused");
    ASSERT_EQ(refused.size(), 2u);
    // The number in the message is the script's own line, so a refusal can be traced back to the
    // file.
    EXPECT_NE(refused[0].find("line 2): refused perk Stun: locked"), std::string::npos) << refused[0];
    EXPECT_NE(refused[1].find("refused perk Stun: too few gems (costs 2 gems, 0 held)"), std::string::npos)
        << refused[1];
    // Two "sound off" lines give one press and one note that it is off already: the action names a
    // state to reach, not a press to make.
    EXPECT_EQ(LinesWith(game.Scene(), "pressed the sound button").size(), 1u) << "off when off presses nothing";
    EXPECT_EQ(LinesWith(game.Scene(), "sound is off already").size(), 1u);
}

// Actions due at time 0 run before the first frame and in file order, so the purchase takes the
// range level from 1 to 2 and the quit then leaves the frame count at 0. StartUp is not called
// here, so Run has to do it.
TEST(HeadlessRunActions, AQuitAtTimeZeroEndsTheRunBeforeAnyFrame) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    const auto options = Seconds(10);
    HeadlessRun run(game.Session(), options, Script("0 buy-stat RangeLevel\n0 quit\n"));
    EXPECT_EQ(run.Run(), HeadlessRun::End::Quit);
    EXPECT_EQ(run.FramesRun(), 0u);
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::RangeLevel), 2) << "the start-up came first";
}

TEST(HeadlessRunLength, SecondsAreGameSecondsAlsoInFastModeAndFramesAreFrames) {
    struct Case {
        const char* script;
        bool byFrames;
        uint64_t frames;       // expected frames of 0.5 s
        int wallSeconds;       // expected advance of the wall clock
    };
    // At 0.5 s a frame, normal speed needs 20 frames for 10 game seconds, while fast mode covers
    // one game second a frame. "2 fast" is thus 4 frames and then 8, 12 in all, or 6 s on the
    // wall; "0 fast, 4 fast" is 4 frames and then 12, 16 in all, or 8 s.
    const Case cases[] = {
        {"", false, 20, 10},
        {"0 fast\n", false, 10, 5},            // 10 game seconds at twice the speed
        {"2 fast\n", false, 12, 6},            // 2 s at normal speed, then 8 s in 4 s
        {"0 fast\n4 fast\n", false, 16, 8},   // 4 s in 2 s, then 6 s at normal speed
        {"0 fast\n", true, 20, 10},            // --frames counts frames, whatever the speed
    };
    for (const Case& c : cases) {
        testing_support::TestGame game;
        ASSERT_TRUE(game.Load());
        // Taken before the run, because the runner is given this same clock and moves it.
        const host::DateTime start = game.Clock()->Now();
        auto options = Seconds(10);
        options.dt = 0.5f;
        // Seconds worked out its frame count from the default dt, so changing dt means setting the
        // count again: 10 s at 0.5 s make 20.
        options.runFrames = 20;
        if (c.byFrames) options.frames = 20;
        HeadlessRun run(game.Session(), options, Script(c.script));
        run.SetWallClock(game.Clock());
        EXPECT_EQ(run.Run(), HeadlessRun::End::Length) << c.script;
        EXPECT_EQ(run.FramesRun(), c.frames) << c.script;
        // The wall clock moves by dt for each frame whatever the game's speed, so 10 fast frames
        // are 5 s here though 10 s passed in the game.
        EXPECT_EQ(game.Clock()->Now(), start.Plus(std::chrono::seconds(c.wallSeconds))) << c.script;
    }
}

// The script is empty, so every level gained comes from the automatic buyer.
TEST(HeadlessRunAutoBuy, SpendsTheCoinsOfTheRunAsTheyCome) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    auto options = Seconds(90);
    options.autoBuyCheapest = true;
    HeadlessRun run(game.Session(), options, {});
    EXPECT_EQ(run.Run(), HeadlessRun::End::Length);
    int levels = 0;
    // Starts at the largest value so that the first stat's price replaces it.
    int cheapest = INT32_MAX;
    for (const auto& table : GetReference::DataManager()->GetStatTableOf()) {
        levels += GetReference::GetPlayerLevelOf(table.type);
        cheapest = std::min(cheapest, Game::OutGame::ShopPurchase::StatCost(table.type));
    }
    // The sum includes the levels held before any purchase, which the 5 allows for; the 10 is what
    // must have been bought.
    EXPECT_GT(levels, 5 + 10) << "the starting coins alone buy more than ten levels";
    // Prices are read after the run, at the levels reached. Holding less than the lowest of them
    // shows that the buyer kept up to the last frame.
    EXPECT_LT(GetReference::OutGameVariables()->Coin, cheapest) << "whatever was affordable at the end is bought";
}

}  // namespace
