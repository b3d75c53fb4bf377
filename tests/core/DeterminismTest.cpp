// The same seed and frame time give the same game, line for line.
#include <gtest/gtest.h>

#include "app/common/StateReport.h"
#include "host/scene/Scene.h"
#include "tests/support/TestGame.h"

using testing_support::TestGame;

namespace {

struct Outcome {
    std::vector<std::string> log;
    std::string state;
};

Outcome Play(uint64_t seed) {
    TestGame game;
    EXPECT_TRUE(game.Load(seed));
    game.Run(75 * 60);  // past the first wave's end
    Outcome o{game.Scene().GetLog().Lines(), app::StateReportJson()};
    // Saves and the files beside them name their scratch folder, which differs from run to run.
    const std::string folder = game.DataDir().string();
    std::erase_if(o.log, [&](const std::string& l) {
        return l.find("Save") != std::string::npos || l.find(folder) != std::string::npos;
    });
    return o;
}

}  // namespace

TEST(Determinism, TwoRunsWithOneSeedPlayTheSameGame) {
    Outcome a = Play(11), b = Play(11), c = Play(12);
    ASSERT_GT(a.log.size(), 50u);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.state, b.state);
    EXPECT_NE(a.log, c.log);  // the seed matters: spawn points differ
}
