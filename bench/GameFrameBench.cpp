// One frame of the whole game on a crowded, mortal battlefield: about N live
// enemies with their real health and 300 bullets in flight. Enemies come
// through the wave director's spawn lines inside the timed frames, the
// bullets kill them, every kill pays and saves into a scratch data folder.
//
// Between frames (outside the timing) spent bullets are replaced, and the
// replacements keep the crowd near N: while it is as large or larger they are
// shot at enemies, otherwise they fly outward from beyond the spawn points and
// meet nobody (at the live-enemy bound the wave stops spawning at N, so a
// crowd of exactly N is shot at too, or that frame would never kill); a crowd that fell short is filled up by the benchmark itself, as
// the first N were made, so that no bound on the wave's own spawning decides
// how many there are. Enemies that came close are sent back out, so that the
// defence line never loses the wave.
//
// BM_GameFrame runs every size for the same fixed number of frames, so that
// the growth from 1,000 enemies to 4,000 and 10,000 compares like with like.
// BM_GameFrameTraced is the same frame with the game trace on (into memory,
// no file): what --trace costs the game, against BM_GameFrame without it.
// BM_GameFrameLongRun plays 100,000 frames of the 1,000-enemy battlefield and
// compares an early stretch of frames with the last: the cost of a frame must
// not grow with the time the game has run.
//
// The goals are judged on the frame thread's own CPU time (the "cpu_"
// figures): on a machine loaded by other programs the wall time of a frame
// also holds the time they took the processor. Both are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchOptions.h"
#include "game/Core/DataManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameTrace.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/system/Log.h"

namespace {

using bench::BenchGame;
using Game::Util::GetReference;

constexpr int kBullets = 300;
constexpr float kDt = 1.f / 60.f;
constexpr float kOuter = 9.f;
constexpr float kTooClose = 3.f;
// Beyond the spawn points: a bullet from here flying outward hits nothing.
constexpr float kMissFrom = 12.f;
constexpr int kWarmUpFrames = 40;  // past the first enemies' arrival
// A crowd this much below its size is filled up between frames.
constexpr double kRefillBelow = 0.95;

constexpr int kGrowthBase = 1000;
constexpr int kFrames = 600;  // every size, and the traced frame
constexpr int kSmokeFrames = 10;
constexpr double kMedianGoalMs = 1.0;   // at 1,000 enemies
constexpr double kP99GoalMs = 2.0;
constexpr double kLargeMedianGoalMs = 8.0;  // at 10,000 enemies, one core
constexpr double kLargeP99GoalMs = 12.0;
constexpr double kGrowthGoal = 4.5;  // 4,000 against 1,000

// The long run: the same crowd for this many frames, an early stretch
// against the last one.
constexpr int kLongRunFrames = 100000;
constexpr int kLongRunEarlyFrom = 1000, kLongRunEarlyTo = 2000;
constexpr int kLongRunSmokeFrames = 400;
constexpr double kLongRunGoal = 1.15;

// Spawn lines like the authored ones, busier: weak enemies often, tough ones
// now and then, about 36 a second in all.
bench::BenchWaves MortalWaves() {
    return {{{"Enemy1", 0.05f, 1}, {"Enemy2", 0.1f, 1}, {"Enemy4", 0.25f, 1}, {"Enemy3", 1.f, 2}, {"Enemy5", 2.f, 1}},
            1e6f};
}

// The frame thread's own CPU time, in seconds: on a busy machine it tells the
// game's cost apart from the time other programs took the processor.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Battlefield {
public:
    explicit Battlefield(int enemies) : game_(MortalWaves()), target_(static_cast<size_t>(enemies)) {
        if (!game_.Ok()) return;
        game_.Step(kDt);  // starts the saved wave
        for (int i = 0; i < enemies; ++i) AddOne();
        bullet_ = *GetReference::DataManager()->FindBulletOf(Game::Data::BulletType::Pistol);
        GetReference::EventManager()->OnEnemyDead->AddListener([this] { ++kills_; });
        for (int i = 0; i < kWarmUpFrames; ++i) {
            TopUp();
            Frame();
        }
        kills_ = 0;
    }
    bool Ok() const { return game_.Ok(); }

    // Not timed.
    void TopUp() {
        const auto& list = GetReference::EnemyManager()->EnemyList();
        for (const auto& ref : list)
            if (auto* e = ref.Get())
                if (e->Object().Position().Length() < kTooClose)
                    e->Object().SetPosition(game_.RingPoint(kOuter - 1.f, kOuter));
        while (static_cast<double>(list.size()) < kRefillBelow * static_cast<double>(target_)) AddOne();
        bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(), [](auto& b) { return !b || b->IsDestroyed(); }),
                       bullets_.end());
        host::Scene& scene = game_.Scene();
        while (bullets_.size() < kBullets) {
            host::Vec3 from, to;
            if (list.size() >= target_) {
                auto* aim = list[static_cast<size_t>(scene.Rand().Range(0, static_cast<int>(list.size())))].Get();
                from = game_.RingPoint(0.f, 2.f);
                to = aim ? aim->Object().Position() : game_.RingPoint(kOuter, kOuter);
            } else {
                from = game_.RingPoint(kMissFrom, kMissFrom + 1.f);
                to = from * 2.f;
            }
            host::GameObject* obj = scene.Instantiate(bullet_, from, host::Quat::Identity());
            obj->GetComponent<Game::Ingame::Gun::BulletBase>()->Init(to, 5.f, Game::Ingame::Gun::BulletOption::New());
            bullets_.emplace_back(obj);
        }
    }
    void Frame() { game_.Step(kDt); }
    // Every event's line is built and counted, and kept nowhere.
    void Trace() {
        game_.Scene().Service<Game::GameTrace>().SetSink([this](const std::string& line) {
            ++traceLines_;
            traceBytes_ += line.size();
        });
    }
    long TraceLines() const { return traceLines_; }
    size_t LiveEnemies() const { return GetReference::EnemyManager()->EnemyList().size(); }
    size_t LiveObjects() { return game_.Scene().LiveObjectCount(); }
    long Kills() const { return kills_; }
    // The debug log's lines kept in memory.
    size_t LogLines() { return game_.Scene().GetLog().Lines().size(); }

private:
    void AddOne() {
        game_.AddEnemy(static_cast<Game::Data::EnemyType>(1 + made_++ % 5), game_.RingPoint(4.f, kOuter));
    }

    BenchGame game_;
    size_t target_;
    int made_ = 0;
    host::TemplateRef bullet_;
    std::vector<host::ObjectRef> bullets_;
    long kills_ = 0;
    long traceLines_ = 0;
    size_t traceBytes_ = 0;
};

// The times of the frames run, wall and frame-thread CPU, in milliseconds.
struct FrameTimes {
    std::vector<double> wall, cpu;

    // One frame of `field`, timed.
    void Time(Battlefield& field, benchmark::State& state) {
        field.TopUp();
        const double c0 = ThreadSeconds();
        auto t0 = std::chrono::steady_clock::now();
        field.Frame();
        auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadSeconds();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        wall.push_back(s * 1e3);
        cpu.push_back((c1 - c0) * 1e3);
    }
};

// The q-quantile of frames [from, to) of `v`.
double Quantile(const std::vector<double>& v, size_t from, size_t to, double q) {
    to = std::min(to, v.size());
    if (from >= to) return 0.0;
    std::vector<double> part(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to));
    const size_t at = std::min(part.size() - 1, static_cast<size_t>(q * static_cast<double>(part.size())));
    std::nth_element(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(at), part.end());
    return part[at];
}

void RunFrames(benchmark::State& state, bool traced) {
    const int n = static_cast<int>(state.range(0));
    Battlefield field(n);
    if (!field.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    if (traced) field.Trace();
    FrameTimes times;
    double live = 0.0;
    for (auto _ : state) {
        times.Time(field, state);
        live += static_cast<double>(field.LiveEnemies());
    }
    const size_t count = times.wall.size();
    const double frames = static_cast<double>(count);
    state.counters["median_ms"] = Quantile(times.wall, 0, count, 0.5);
    state.counters["p99_ms"] = Quantile(times.wall, 0, count, 0.99);
    state.counters["cpu_median_ms"] = Quantile(times.cpu, 0, count, 0.5);
    state.counters["cpu_p99_ms"] = Quantile(times.cpu, 0, count, 0.99);
    state.counters["kills_per_frame"] = frames > 0 ? static_cast<double>(field.Kills()) / frames : 0.0;
    // A frame without deaths leaves out what a mortal frame costs.
    if (field.Kills() == 0) state.SkipWithError("no enemy was killed: the frame measured is not mortal");
    state.counters["enemies"] = frames > 0 ? live / frames : 0.0;
    state.counters["bullets"] = kBullets;
    if (traced) {
        state.counters["trace_lines_per_frame"] = frames > 0 ? static_cast<double>(field.TraceLines()) / frames : 0.0;
        return;  // the goals are the untraced game's
    }
    if (n == kGrowthBase) {
        state.counters["cpu_median_ms_goal"] = kMedianGoalMs;
        state.counters["cpu_p99_ms_goal"] = kP99GoalMs;
    }
    if (n >= 10000) {
        state.counters["cpu_median_ms_goal"] = kLargeMedianGoalMs;
        state.counters["cpu_p99_ms_goal"] = kLargeP99GoalMs;
    }
    if (n > kGrowthBase) state.counters["growth_base"] = kGrowthBase;
    if (n == 4000) state.counters["growth_goal"] = kGrowthGoal;
}

void BM_GameFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_GameFrameTraced(benchmark::State& state) { RunFrames(state, true); }

void BM_GameFrameLongRun(benchmark::State& state) {
    Battlefield field(kGrowthBase);
    if (!field.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    FrameTimes times;
    const size_t early = field.LiveObjects();
    for (auto _ : state) times.Time(field, state);
    const size_t count = times.wall.size();
    // A smoke run is too short for the frames named; it compares its first
    // and last quarter, to run every step of the figure.
    const size_t from = bench::SmokeRun() ? 0 : kLongRunEarlyFrom, to = bench::SmokeRun() ? count / 4 : kLongRunEarlyTo;
    const size_t lateFrom = count - std::min(count, to - from);
    const double earlyCpu = Quantile(times.cpu, from, to, 0.5), lateCpu = Quantile(times.cpu, lateFrom, count, 0.5);
    state.counters["early_median_ms"] = Quantile(times.wall, from, to, 0.5);
    state.counters["late_median_ms"] = Quantile(times.wall, lateFrom, count, 0.5);
    state.counters["early_cpu_median_ms"] = earlyCpu;
    state.counters["late_cpu_median_ms"] = lateCpu;
    state.counters["late_vs_early"] = earlyCpu > 0.0 ? lateCpu / earlyCpu : 0.0;
    state.counters["late_vs_early_goal"] = kLongRunGoal;
    state.counters["objects_early"] = static_cast<double>(early);
    state.counters["objects_late"] = static_cast<double>(field.LiveObjects());
    state.counters["enemies"] = static_cast<double>(field.LiveEnemies());
    state.counters["log_lines"] = static_cast<double>(field.LogLines());
    state.counters["log_lines_goal"] = static_cast<double>(host::Log::kRunMemoryLines);
}

const int kSizeFrames = bench::SmokeRun() ? kSmokeFrames : kFrames;

}  // namespace

BENCHMARK(BM_GameFrame)
    ->Arg(kGrowthBase)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(kSizeFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameTraced)->Arg(kGrowthBase)->Iterations(kSizeFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameLongRun)
    ->Iterations(bench::SmokeRun() ? kLongRunSmokeFrames : kLongRunFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
