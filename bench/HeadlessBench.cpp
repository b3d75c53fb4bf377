// An hour of play without a window, as `idle-defence --headless --seconds
// 3600` plays it with the shipped content (and with `--auto-buy cheapest`):
// game seconds per wall second, start-up and the save written at quit
// included. Saves go to a scratch data folder; the clock is fixed, so every
// run plays the same hour.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "app/common/HeadlessRun.h"
#include "app/common/RunnerOptions.h"
#include "bench/BenchOptions.h"
#include "game/OutGame/OutGameManager.h"
#include "host/system/DateTime.h"
#include "host/system/FixedClock.h"

namespace {

namespace fs = std::filesystem;

// Text, not numbers, because they are passed to the option parser as command-line arguments.
constexpr const char* kHour = "3600";
constexpr const char* kSmokeLength = "60";
// Floors in game seconds per wall second: 3000 allows the 3600-second hour 1.2 wall seconds, and
// 2000 with buying allows 1.8.
constexpr double kNothingBoughtFloor = 3000.0;
constexpr double kAutoBuyFloor = 2000.0;

void BM_HeadlessHour(benchmark::State& state, bool autoBuy) {
    static std::atomic<int> counter{0};
    // The process id separates concurrent processes and the counter separates calls within one, so
    // their saves do not mix.
    const fs::path dir =
        fs::temp_directory_path() / ("idle-bench-headless-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::vector<std::string> args = {"--headless", "--seconds", bench::SmokeRun() ? kSmokeLength : kHour,
                                     "--data-dir", dir.string()};
    if (autoBuy) args.insert(args.end(), {"--auto-buy", "cheapest"});
    std::string error;
    const auto options = app::ParseRunnerOptions(args, error);
    if (!options) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        // Each iteration starts without an earlier save, and the deletion stays outside the timed
        // span.
        fs::remove_all(dir);
        auto clock = std::make_shared<host::FixedClock>(*host::DateTime::FromIso8601("2026-01-01T12:00:00Z"));
        const auto t0 = std::chrono::steady_clock::now();
        {
            // This inner scope closes before the wall time is taken, so tearing down the run and
            // session is timed too.
            app::SessionOptions so;
            so.contentDir = IDLE_DEFAULT_CONTENT;
            so.dataDir = options->dataDir;
            so.clock = clock;
            app::GameSession session;
            std::vector<std::string> errors;
            if (!session.Load(so, errors)) {
                state.SkipWithError(errors.empty() ? "the content did not load" : errors.front().c_str());
                // Leaving by break, not return, still reaches the folder clean-up below.
                break;
            }
            app::HeadlessRun run(session, *options, {});
            run.SetWallClock(clock);
            run.Run();
            // Called while the session is alive and before timing ends, so the quit work is
            // counted.
            if (auto* out = Game::OutGame::OutGameManager::Instance()) out->OnApplicationQuit();
            gameSeconds += session.Scene().Time();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        wallSeconds += s;
    }
    // With an error code, a failed clean-up does not throw and lose the figures.
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["game_seconds"] = gameSeconds;
    // Divides the totals; a load that fails in the first iteration leaves both at zero and gives
    // 0.
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_wall_s_floor"] = autoBuy ? kAutoBuyFloor : kNothingBoughtFloor;
}

}  // namespace

// One iteration is already a whole session, timed by the span set above.
BENCHMARK_CAPTURE(BM_HeadlessHour, nothing_bought, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HeadlessHour, auto_buy_cheapest, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
