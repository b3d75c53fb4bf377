// The game trace: one parseable JSON object per event, stamped with the frame
// and the game time, and nothing at all without a sink.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Core/GameTrace.h"
#include "host/scene/Scene.h"

namespace {

// Runs the trace service on a bare scene, with no game loaded, and gathers what its sink receives.
// The scene is stepped first so that frame and time are not zero, then one event of each kind is
// sent and the lines are parsed back as JSON.
TEST(GameTrace, EachEventIsOneJsonObjectWithFrameAndTime) {
    host::Scene scene(host::SceneOptions{1});
    auto& trace = scene.Service<Game::GameTrace>();
    std::vector<std::string> lines;
    trace.WaveStarted(0);  // no sink yet: dropped
    trace.SetSink([&](const std::string& l) { lines.push_back(l); });
    scene.Step(0.5f);
    scene.Step(0.25f);
    trace.WaveCleared(9);
    trace.Hit("Enemy1 \"the first\"", 12.5f, true, "ricochet");
    trace.Killed("Enemy1", Game::Data::EnemyType::Enemy1, "bullet", std::numeric_limits<double>::infinity());
    trace.Purchase("stat", "AttackLevel", 3, 150.0, "too few coins");
    trace.Purchase("perk", "Penetrate", 1, 2.0, "");
    // Six events were sent, but the first came before the sink was set and is not kept for later.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<nlohmann::json> j;
    for (const auto& l : lines) {
        EXPECT_EQ(l.find('\n'), std::string::npos);
        j.push_back(nlohmann::json::parse(l));
    }
    EXPECT_EQ(j[0]["event"], "wave-cleared");
    EXPECT_EQ(j[0]["frame"], scene.FrameCount());
    // 0.5 + 0.25, both exact in binary.
    EXPECT_DOUBLE_EQ(j[0]["time"].get<double>(), 0.75);
    EXPECT_EQ(j[0]["wave"], 9);
    // Waves count from 0 and are shown from 1, so 9 shows as 10.
    EXPECT_EQ(j[0]["shown"], 10);
    EXPECT_EQ(j[1]["enemy"], "Enemy1 \"the first\"");
    EXPECT_EQ(j[1]["critical"], true);
    EXPECT_EQ(j[1]["option"], "ricochet");
    EXPECT_TRUE(j[2]["reward"].is_null()) << "JSON has no infinity";
    EXPECT_EQ(j[3]["event"], "purchase-refused");
    EXPECT_EQ(j[3]["reason"], "too few coins");
    // An empty reason is what makes a purchase count as made.
    EXPECT_EQ(j[4]["event"], "purchase-made");
    EXPECT_FALSE(j[4].contains("reason"));
}

}  // namespace
