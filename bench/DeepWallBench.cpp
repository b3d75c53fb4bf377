// Play from a deep save at a wall: wave 96 after three hours and twenty
// minutes of `--auto-buy cheapest+perks --seed 7`, where the gun needs many
// hits a kill and every hit makes a damage number, a sound request and its
// events. Ten minutes of it without a
// window, buying as `--auto-buy cheapest+perks` does: game seconds per wall
// second (floor: as an hour from a new game), and how much the resident
// memory grew while it played (the crowd bounds it, not the time played).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "app/common/HeadlessRun.h"
#include "app/common/RunnerOptions.h"
#include "bench/BenchOptions.h"
#include "game/OutGame/OutGameManager.h"
#include "host/system/DateTime.h"
#include "host/system/FixedClock.h"
#include "host/system/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLength = "600";
constexpr const char* kSmokeLength = "20";
constexpr double kFloor = 2000.0;
// The fixture's save time: no time away, so no offline reward.
constexpr const char* kSavedAt = "2026-01-01T12:00:00Z";

// The resident set, in megabytes, as the kernel counts it now.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_DeepWall(benchmark::State& state) {
    static std::atomic<int> counter{0};
    const fs::path dir =
        fs::temp_directory_path() / ("idle-bench-wall-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::vector<std::string> args = {"--headless", "--seconds", bench::SmokeRun() ? kSmokeLength : kLength,
                                     "--data-dir", dir.string(), "--auto-buy", "cheapest+perks"};
    std::string error;
    const auto options = app::ParseRunnerOptions(args, error);
    if (!options) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0.0, wallSeconds = 0.0, grewMb = 0.0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(IDLE_BENCH_FIXTURES "/deep-wall/saves", dir / "saves", fs::copy_options::recursive);
        auto clock = std::make_shared<host::FixedClock>(*host::DateTime::FromIso8601(kSavedAt));
        const double before = ResidentMb();
        const auto t0 = std::chrono::steady_clock::now();
        {
            app::SessionOptions so;
            so.contentDir = IDLE_DEFAULT_CONTENT;
            so.dataDir = options->dataDir;
            so.clock = clock;
            // Kept as a run of the game keeps it, or the log would be what grows.
            so.log = std::make_shared<host::Log>();
            so.log->SetMemoryLimit(host::Log::kRunMemoryLines);
            app::GameSession session;
            std::vector<std::string> errors;
            if (!session.Load(so, errors)) {
                state.SkipWithError(errors.empty() ? "the content did not load" : errors.front().c_str());
                break;
            }
            app::HeadlessRun run(session, *options, {});
            run.SetWallClock(clock);
            run.Run();
            grewMb = std::max(grewMb, ResidentMb() - before);
            if (auto* out = Game::OutGame::OutGameManager::Instance()) out->OnApplicationQuit();
            gameSeconds += session.Scene().Time();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        wallSeconds += s;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["game_seconds"] = gameSeconds;
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_wall_s_floor"] = kFloor;
    state.counters["resident_growth_mb"] = grewMb;
}

}  // namespace

BENCHMARK(BM_DeepWall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
