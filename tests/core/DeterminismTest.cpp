// The same seed and frame time give the same game, line for line.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

namespace fs = std::filesystem;

// The recorded run, beside the save it starts from.
const fs::path kRecorded = fs::path(IDLE_TEST_FIXTURES) / "determinism";

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
}

// "frame 812, kill": where a trace line stands in the run, for a reader.
std::string Where(const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return "not an event";
    return "frame " + (j.contains("frame") ? j["frame"].dump() : std::string("?")) + ", " +
           (j.contains("event") ? j["event"].get<std::string>() : std::string("no event"));
}

// The first line where the two differ, told with its place in the run; empty when they are the same.
std::string FirstDifference(const std::vector<std::string>& recorded, const std::vector<std::string>& played,
                            const std::string& what) {
    const size_t common = std::min(recorded.size(), played.size());
    for (size_t i = 0; i < common; ++i) {
        if (recorded[i] == played[i]) continue;
        return what + " line " + std::to_string(i + 1) + " differs (" + Where(recorded[i]) + ")\n  recorded: " +
               recorded[i] + "\n  played:   " + played[i];
    }
    if (recorded.size() == played.size()) return {};
    const bool shorter = played.size() < recorded.size();
    const std::string& first = shorter ? recorded[common] : played[common];
    return what + " has " + std::to_string(played.size()) + " lines, the recording " +
           std::to_string(recorded.size()) + "; the first " + (shorter ? "missing" : "extra") + " one, line " +
           std::to_string(common + 1) + " (" + Where(first) + "):\n  " + first;
}

}  // namespace

// Ten minutes of a game well along: every perk bought in turn as
// the gems allow, the cheapest stat whenever it is affordable, the crowds
// shocked, pierced, bled and ricocheted off. Its trace and its state were
// recorded from the game as it played before the engine's speed work (the
// kept transforms, the enemy grid, the trigger world's incremental grid and
// contact split): the work made it faster and must not have made it play
// otherwise, to the last event and bit. A change meant to change how the game
// plays records them anew, from the game before that change; so does a change
// to what the state report shows (the trace then still holds to the bit):
//   IDLE_RECORD_DETERMINISM=1 build/release/idle-tests --gtest_filter='Determinism.AGameWellAlong*'
// writes tests/fixtures/determinism/trace.jsonl and state.json from this run.
TEST(Determinism, AGameWellAlongPlaysAsTheRecordedRunDid) {
    TestGame game;
    fs::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/perks", game.DataDir(), fs::copy_options::recursive);
    ASSERT_TRUE(game.Load(3));
    std::vector<std::string> trace;
    const std::string data = game.DataDir().string();
    game.Scene().Service<Game::GameTrace>().SetSink([&](const std::string& line) {
        // Saves name their scratch folder, which differs from run to run.
        std::string l = line;
        for (size_t at; (at = l.find(data)) != std::string::npos;) l.replace(at, data.size(), "DATA");
        trace.push_back(std::move(l));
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
    const std::vector<std::string> state = SplitLines(app::StateReportJson());

    if (const char* record = std::getenv("IDLE_RECORD_DETERMINISM"); record && std::string(record) == "1") {
        WriteLines(kRecorded / "trace.jsonl", trace);
        WriteLines(kRecorded / "state.json", state);
        std::cout << "recorded " << trace.size() << " trace lines into " << kRecorded.string() << "\n";
    }
    const std::vector<std::string> recordedTrace = ReadLines(kRecorded / "trace.jsonl");
    ASSERT_GT(recordedTrace.size(), 1000u) << "no recorded trace in " << kRecorded.string();
    const std::string traceDifference = FirstDifference(recordedTrace, trace, "the trace");
    EXPECT_TRUE(traceDifference.empty()) << traceDifference;
    const std::string stateDifference = FirstDifference(ReadLines(kRecorded / "state.json"), state, "the state");
    EXPECT_TRUE(stateDifference.empty()) << stateDifference;
}
