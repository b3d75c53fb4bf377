// One frame of the whole game with a crowded battlefield: N live enemies and
// 300 bullets in flight. Each iteration is one frame; between frames (outside
// the timing) enemies that came close are sent back out and spent bullets are
// replaced, so the crowd stays the same size for the whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

#include "app/common/GameSession.h"
#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Util/GetReference.h"
#include "host/Scene.h"

namespace {

namespace fs = std::filesystem;
using Game::Util::GetReference;

constexpr int kBullets = 300;
constexpr float kDt = 1.f / 60.f;
constexpr float kOuter = 9.f;
constexpr float kTooClose = 3.f;

// A copy of the shipped content whose waves spawn nothing and never end, so
// the benchmark alone decides the crowd.
fs::path QuietContent() {
    fs::path dir = fs::temp_directory_path() / ("idle-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(IDLE_DEFAULT_CONTENT, dir / "content", fs::copy_options::recursive);
    for (const char* f : {"tables/waves.json", "tables/bosses.json"}) {
        fs::path p = dir / "content" / f;
        nlohmann::json j = nlohmann::json::parse(std::ifstream(p));
        for (auto& w : j["waveDatas"]) {
            for (auto& line : w["enemyWave"]) line["cycle"] = 1e6;
            w["timeLimit"] = 1e6;
        }
        std::ofstream(p) << j.dump();
    }
    fs::create_directories(dir / "data");
    return dir;
}

class Battlefield {
public:
    explicit Battlefield(int enemies) : dir_(QuietContent()) {
        app::SessionOptions o;
        o.contentDir = (dir_ / "content").string();
        o.dataDir = (dir_ / "data").string();
        o.seed = 3;
        std::vector<std::string> errors;
        ok_ = session_.Load(o, errors);
        if (!ok_) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return;
        }
        session_.Step(kDt);
        host::Scene& scene = session_.Scene();
        const auto* data = GetReference::DataManager();
        for (int i = 0; i < enemies; ++i) {
            auto type = static_cast<Game::Data::EnemyType>(1 + i % 5);
            const host::TemplateRef* tpl = data->FindEnemyOf(type);
            host::GameObject* obj = scene.Instantiate(*tpl, RingPoint(4.f, kOuter), host::Quat::Identity());
            auto* enemy = obj->GetComponent<Game::Ingame::Enemy::EnemyBase>();
            // Tough enough to live through the run: the crowd must not thin out.
            enemy->Init(1e7f);
            GetReference::EnemyManager()->EnemyList().emplace_back(enemy);
        }
        bullet_ = *data->FindBulletOf(Game::Data::BulletType::Pistol);
        TopUp();
        for (int i = 0; i < 40; ++i) Frame();  // past the enemies' arrival
    }
    ~Battlefield() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Ok() const { return ok_; }

    // Keeps the crowd as it is; not timed.
    void TopUp() {
        for (auto& ref : GetReference::EnemyManager()->EnemyList())
            if (auto* e = ref.Get())
                if (e->Object().Position().Length() < kTooClose) e->Object().SetPosition(RingPoint(kOuter - 1.f, kOuter));
        bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(), [](auto& b) { return !b || b->IsDestroyed(); }),
                       bullets_.end());
        host::Scene& scene = session_.Scene();
        while (bullets_.size() < kBullets) {
            host::Vec3 from = RingPoint(0.f, 2.f);
            host::GameObject* obj = scene.Instantiate(bullet_, from, host::Quat::Identity());
            auto* b = obj->GetComponent<Game::Ingame::Gun::BulletBase>();
            b->Init(RingPoint(kOuter, kOuter), 5.f, Game::Ingame::Gun::BulletOption::New());
            bullets_.emplace_back(obj);
        }
    }
    void Frame() { session_.Step(kDt); }
    size_t LiveEnemies() const { return GetReference::EnemyManager()->EnemyList().size(); }

private:
    host::Vec3 RingPoint(float rMin, float rMax) {
        auto& r = session_.Scene().Rand();
        float a = r.Range(0.f, 6.2831853f);
        float d = r.Range(rMin, rMax);
        return {d * std::cos(a), d * std::sin(a), 0.f};
    }

    fs::path dir_;
    app::GameSession session_;
    bool ok_ = false;
    host::TemplateRef bullet_;
    std::vector<host::ObjectRef> bullets_;
};

void BM_GameFrame(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    if (!field.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        field.TopUp();
        auto t0 = std::chrono::steady_clock::now();
        field.Frame();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["enemies"] = static_cast<double>(field.LiveEnemies());
    state.counters["bullets"] = kBullets;
}

}  // namespace

BENCHMARK(BM_GameFrame)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);
