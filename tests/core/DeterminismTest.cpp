// The same seed and frame time give the same game, line for line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "app/common/AutoBuyer.h"
#include "app/common/StateReport.h"
#include "game/Core/GameTrace.h"
#include "game/OutGame/ShopPurchase.h"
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

namespace {

// What the recorded run gave (see below).
constexpr uint64_t kRecordedTraceLines = 8094;
constexpr uint64_t kRecordedTraceHash = 15692573655927410587ull;
constexpr uint64_t kRecordedStateHash = 4692544023243372654ull;

// FNV-1a, 64 bits: a fingerprint of a text.
struct Fingerprint {
    uint64_t hash = 14695981039346656037ull;
    uint64_t lines = 0;
    void Add(const std::string& text) {
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ '\n') * 1099511628211ull;
        ++lines;
    }
};

}  // namespace

// Ten minutes of a game well along: every perk bought in turn as
// the gems allow, the cheapest stat whenever it is affordable, the crowds
// shocked, pierced, bled and ricocheted off. Its trace and its state were
// recorded from the game as it played before the engine's speed work (the
// kept transforms, the enemy grid, the trigger world's incremental grid and
// contact split): the work made it faster and must not have made it play
// otherwise, to the last event and bit. A change meant to change how the game
// plays records them anew, from the game before that change. The state was
// recorded again when the report grew the charts, the sliders and the stat
// rows' last level as their count, and again when the notices gave what
// they cover and the count at the line its caption, and when it gave the
// panels' scroll positions: what is shown, not how the game plays (the
// trace, recorded before, still holds to the bit).
TEST(Determinism, AGameWellAlongPlaysAsTheRecordedRunDid) {
    TestGame game;
    std::filesystem::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/perks", game.DataDir(),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(game.Load(3));
    Fingerprint trace;
    const std::string data = game.DataDir().string();
    game.Scene().Service<Game::GameTrace>().SetSink([&](const std::string& line) {
        // Saves name their scratch folder, which differs from run to run.
        std::string l = line;
        for (size_t at; (at = l.find(data)) != std::string::npos;) l.replace(at, data.size(), "DATA");
        trace.Add(l);
    });
    using Game::Data::PerkType;
    const std::array<PerkType, 8> perks = {PerkType::Penetrate, PerkType::KnockBack,    PerkType::Dobitan,
                                           PerkType::Electric,  PerkType::Stun,         PerkType::DotDamage,
                                           PerkType::InstantDeath, PerkType::MutipleBullet};
    app::AutoBuyer buyer;
    constexpr int kFrames = 600 * 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame % 240 == 0) Game::OutGame::ShopPurchase::BuyPerk(perks[size_t(frame / 240) % perks.size()], nullptr);
        buyer.Step();
        game.Run(1);
    }
    Fingerprint state;
    state.Add(app::StateReportJson());
    EXPECT_EQ(trace.lines, kRecordedTraceLines);
    EXPECT_EQ(trace.hash, kRecordedTraceHash);
    EXPECT_EQ(state.hash, kRecordedStateHash);
}
