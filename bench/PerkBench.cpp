// The electric chain through a packed crowd: 1,000 enemies all within one hop
// of each other, so one bullet contact shocks every one of them and each hop
// looks at the whole crowd. Goal: a chain within 5 ms. Each iteration is one
// contact on the live game; between iterations (not timed) a frame lets the
// shock effects and damage numbers of the last chain run out.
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
#include "game/Core/EventManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

namespace {

namespace fs = std::filesystem;
using Game::Util::GetReference;

constexpr float kDt = 1.f / 60.f;
constexpr double kGoalMs = 5.0;
// Far out to the right, beyond the gun's reach, so no shot joins in.
constexpr float kCentreX = 40.f;

fs::path QuietContent() {
    fs::path dir = fs::temp_directory_path() / ("idle-perk-bench-" + std::to_string(::getpid()));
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

class PackedCrowd {
public:
    explicit PackedCrowd(int enemies) : dir_(QuietContent()) {
        app::SessionOptions o;
        o.contentDir = (dir_ / "content").string();
        o.dataDir = (dir_ / "data").string();
        o.seed = 5;
        std::vector<std::string> errors;
        if (!session_.Load(o, errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return;
        }
        host::Scene& scene = session_.Scene();
        scene.GetLog().SetMemoryLimit(4096);
        session_.Step(kDt);  // the save is loaded and applied
        auto* vars = GetReference::OutGameVariables();
        vars->SetPerkLevel(Game::Data::PerkType::Electric, 1);
        GetReference::PerkManager()->ApplyPerk(Game::Data::PerkType::Electric, 1);
        hop_ = static_cast<float>(GetReference::DataManager()->FindCurrentPerkVariableOf(Game::Data::PerkType::Electric)) /
               Game::Ingame::Perk::Electric::kHopDivisor;

        // A disc whose diameter is just inside one hop: every pair is in reach.
        const float radius = 0.49f * hop_;
        const auto* tpl = GetReference::DataManager()->FindEnemyOf(Game::Data::EnemyType::Enemy1);
        for (int i = 0; i < enemies; ++i) {
            // A sunflower spiral spreads them evenly over the disc.
            const float r = radius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(enemies));
            const float a = static_cast<float>(i) * 2.3999632f;
            host::GameObject* obj =
                scene.Instantiate(*tpl, {kCentreX + r * std::cos(a), r * std::sin(a), 0.f}, host::Quat::Identity());
            auto* enemy = obj->GetComponent<Game::Ingame::Enemy::EnemyBase>();
            enemy->Init(1e7f);  // lives through the whole run
            GetReference::EnemyManager()->ListEnemy(*enemy);
            crowd_.emplace_back(enemy);
        }
        const auto* bullet = GetReference::DataManager()->FindBulletOf(Game::Data::BulletType::Pistol);
        host::GameObject* b = scene.Instantiate(*bullet, host::Vec3{-40.f, -40.f, 0.f}, host::Quat::Identity());
        bullet_ = b->GetComponent<Game::Ingame::Gun::BulletBase>();
        bullet_->Init({-41.f, -40.f, 0.f}, 5.f, Game::Ingame::Gun::BulletOption::New());
        // Past the arrival, then held still, so every shock does all of its work.
        for (int i = 0; i < 40; ++i) session_.Step(kDt);
        for (auto& e : crowd_)
            if (auto* enemy = e.Get()) enemy->GetStunned(1e9f);
        Rest();
        ok_ = true;
    }
    ~PackedCrowd() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Ok() const { return ok_; }
    float Hop() const { return hop_; }

    void Contact() {
        GetReference::EventManager()->OnBulletHitByEnemy->Invoke(*bullet_, *crowd_.front().Get());
    }
    size_t Shocked() const {
        auto* perk = static_cast<Game::Ingame::Perk::Electric*>(
            GetReference::PerkManager()->ScriptOf(Game::Data::PerkType::Electric));
        return perk->ChainTree().size();
    }
    size_t Crowd() const { return crowd_.size(); }
    // Time for the effects of a chain to run out; not timed.
    void Rest() {
        for (int i = 0; i < 3; ++i) session_.Step(1.f);
        session_.Step(kDt);
    }

private:
    fs::path dir_;
    app::GameSession session_;
    bool ok_ = false;
    float hop_ = 0.f;
    std::vector<host::Ref<Game::Ingame::Enemy::EnemyBase>> crowd_;
    Game::Ingame::Gun::BulletBase* bullet_ = nullptr;
};

void BM_ElectricChain(benchmark::State& state) {
    PackedCrowd crowd(static_cast<int>(state.range(0)));
    if (!crowd.Ok()) {
        state.SkipWithError("the content did not load");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        crowd.Contact();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
        if (crowd.Shocked() != crowd.Crowd()) {
            state.SkipWithError("the chain did not reach the whole crowd");
            return;
        }
        crowd.Rest();
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    // The goals are judged, and a miss fails the run, in the closing summary.
    state.counters["median_ms"] = at(0.5);
    state.counters["median_ms_goal"] = kGoalMs;
    state.counters["p99_ms"] = at(0.99);
    state.counters["p99_ms_goal"] = kGoalMs;
    state.counters["shocked"] = static_cast<double>(crowd.Shocked());
}

}  // namespace

BENCHMARK(BM_ElectricChain)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
