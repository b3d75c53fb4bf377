// The frame in which a wave is cleared with 500 enemies alive: each of them
// pays its reward and saves, on the frame thread, as the game does it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchGame.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"

namespace {

using Game::Util::GetReference;

// A power of two: the wave clock sums it exactly, so the frame that passes
// the limit is known beforehand.
constexpr float kDt = 1.f / 64.f;
constexpr float kLimit = 1.f;
// The enemies come in once those of the last clear have been freed (half a
// second after it), far enough out that the gun cannot reach them.
constexpr float kFillAt = 0.75f;
constexpr float kNear = 14.f;
constexpr float kFar = 20.f;
constexpr int kAlive = 500;
constexpr double kGoalMs = 16.0;

void BM_WaveClear(benchmark::State& state) {
    bench::BenchGame game(bench::BenchWaves{{}, kLimit});
    if (!game.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    game.Step(kDt);  // starts the saved wave
    auto* waves = GetReference::EnemyManager();
    auto* vars = GetReference::OutGameVariables();
    std::vector<double> ms;
    double paid = 0.0;
    for (auto _ : state) {
        while (waves->CurrTime() < kFillAt) game.Step(kDt);
        for (int i = 0; i < kAlive; ++i)
            game.AddEnemy(static_cast<Game::Data::EnemyType>(1 + i % 5), game.RingPoint(kNear, kFar));
        while (waves->CurrTime() + kDt <= kLimit) game.Step(kDt);
        const int wave = vars->WaveNum;
        const double coins = vars->Coin;

        auto t0 = std::chrono::steady_clock::now();
        game.Step(kDt);
        auto t1 = std::chrono::steady_clock::now();

        if (vars->WaveNum != wave + 1 || !waves->EnemyList().empty()) {
            state.SkipWithError("the timed frame did not clear the wave");
            return;
        }
        paid += vars->Coin - coins;
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["median_ms_goal"] = kGoalMs;
    state.counters["enemies"] = kAlive;
    state.counters["coins_per_clear"] = ms.empty() ? 0.0 : paid / static_cast<double>(ms.size());
}

}  // namespace

BENCHMARK(BM_WaveClear)->UseManualTime()->Unit(benchmark::kMillisecond);
