// One save as the game asks for it (every coin or gem change), timed on the
// frame thread in a running game: a frame is stepped between saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchGame.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/GetReference.h"

namespace {

using Game::Util::GetReference;

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmUpFrames = 60;
constexpr double kGoalUs = 50.0;

// The first waves' kind of traffic: a few enemies walking in and shot.
bench::BenchWaves LiveWaves() { return {{{"Enemy1", 0.5f, 1}, {"Enemy2", 1.f, 1}}, 1e6f}; }

void BM_SaveCall(benchmark::State& state) {
    bench::BenchGame game(LiveWaves());
    if (!game.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game.Step(kDt);
    auto* root = GetReference::OutGameManager();
    auto* saves = root ? root->SaveManager() : nullptr;
    if (!saves || !saves->SavingEnabled()) {
        state.SkipWithError("the game does not save");
        return;
    }
    std::vector<double> us;
    for (auto _ : state) {
        game.Step(kDt);
        auto t0 = std::chrono::steady_clock::now();
        saves->Save();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["median_us_goal"] = kGoalUs;
}

}  // namespace

BENCHMARK(BM_SaveCall)->UseManualTime()->Unit(benchmark::kMicrosecond);
