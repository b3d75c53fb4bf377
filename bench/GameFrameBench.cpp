// One frame of the whole game on a crowded, mortal battlefield: about N live
// enemies with their real health and 300 bullets in flight. Enemies come
// through the wave director's spawn lines inside the timed frames, the
// bullets kill them, every kill pays and saves into a scratch data folder.
//
// Between frames (outside the timing) spent bullets are replaced, and the
// replacements keep the crowd near N: while it is larger they are shot at
// enemies, otherwise they fly outward from beyond the spawn points and meet
// nobody. Enemies that came close are sent back out, so that the defence line
// never loses the wave.
//
// BM_GameFrameTraced is the same frame with the game trace on (into memory,
// no file): what --trace costs the game, against BM_GameFrame without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/BenchGame.h"
#include "game/Core/DataManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameTrace.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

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
constexpr int kGrowthBase = 1000;
constexpr double kMedianGoalMs = 1.0;
constexpr double kP99GoalMs = 2.0;
constexpr double kGrowthGoal = 4.5;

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
        for (int i = 0; i < enemies; ++i)
            game_.AddEnemy(static_cast<Game::Data::EnemyType>(1 + i % 5), game_.RingPoint(4.f, kOuter));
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
        auto& list = GetReference::EnemyManager()->EnemyList();
        for (auto& ref : list)
            if (auto* e = ref.Get())
                if (e->Object().Position().Length() < kTooClose)
                    e->Object().SetPosition(game_.RingPoint(kOuter - 1.f, kOuter));
        bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(), [](auto& b) { return !b || b->IsDestroyed(); }),
                       bullets_.end());
        host::Scene& scene = game_.Scene();
        while (bullets_.size() < kBullets) {
            host::Vec3 from, to;
            if (list.size() > target_) {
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
    long Kills() const { return kills_; }

private:
    BenchGame game_;
    size_t target_;
    host::TemplateRef bullet_;
    std::vector<host::ObjectRef> bullets_;
    long kills_ = 0;
    long traceLines_ = 0;
    size_t traceBytes_ = 0;
};

void RunFrames(benchmark::State& state, bool traced) {
    const int n = static_cast<int>(state.range(0));
    Battlefield field(n);
    if (!field.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    if (traced) field.Trace();
    std::vector<double> ms, cpuMs;
    double live = 0.0;
    for (auto _ : state) {
        field.TopUp();
        const double c0 = ThreadSeconds();
        auto t0 = std::chrono::steady_clock::now();
        field.Frame();
        auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadSeconds();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
        cpuMs.push_back((c1 - c0) * 1e3);
        live += static_cast<double>(field.LiveEnemies());
    }
    const double frames = static_cast<double>(ms.size());
    auto at = [](std::vector<double>& v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    state.counters["median_ms"] = at(ms, 0.5);
    state.counters["p99_ms"] = at(ms, 0.99);
    state.counters["cpu_median_ms"] = at(cpuMs, 0.5);
    state.counters["cpu_p99_ms"] = at(cpuMs, 0.99);
    state.counters["kills_per_frame"] = frames > 0 ? static_cast<double>(field.Kills()) / frames : 0.0;
    state.counters["enemies"] = frames > 0 ? live / frames : 0.0;
    state.counters["bullets"] = kBullets;
    if (traced) state.counters["trace_lines_per_frame"] = frames > 0 ? static_cast<double>(field.TraceLines()) / frames : 0.0;
    if (n == kGrowthBase && !traced) {  // the goals are the untraced game's
        state.counters["median_ms_goal"] = kMedianGoalMs;
        state.counters["p99_ms_goal"] = kP99GoalMs;
    }
    if (n > kGrowthBase && !traced) {
        state.counters["growth_base"] = kGrowthBase;
        state.counters["growth_goal"] = kGrowthGoal;
    }
}

void BM_GameFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_GameFrameTraced(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_GameFrame)->Arg(100)->Arg(kGrowthBase)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameTraced)->Arg(kGrowthBase)->UseManualTime()->Unit(benchmark::kMillisecond);
