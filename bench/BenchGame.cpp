#include "bench/BenchGame.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/system/Log.h"

namespace bench {

namespace fs = std::filesystem;
using Game::Util::GetReference;

namespace {

// Every wave gets the benchmark's lines, or, without any, keeps its own lines
// but with a cycle that never comes round.
void WriteWaves(const fs::path& file, const BenchWaves& waves, bool withLines) {
    constexpr double kNever = 1e6;
    nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json lines = nlohmann::json::array();
    if (withLines)
        for (const BenchLine& l : waves.lines) lines.push_back({{"Type", l.type}, {"cycle", l.cycle}, {"Number", l.number}});
    for (auto& w : j["waveDatas"]) {
        // True for the boss table, and also for the wave table when the benchmark gave no lines.
        if (lines.empty())
            for (auto& line : w["enemyWave"]) line["cycle"] = kNever;
        else
            w["enemyWave"] = lines;
        w["timeLimit"] = waves.timeLimit;
    }
    // The temporary stream closes at the end of this statement, so the table is fully written
    // before the session loads it.
    std::ofstream(file) << j.dump();
}

}  // namespace

BenchGame::BenchGame(const BenchWaves& waves, uint64_t seed) {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("idle-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    fs::copy(IDLE_DEFAULT_CONTENT, dir_ / "content", fs::copy_options::recursive);
    WriteWaves(dir_ / "content/tables/waves.json", waves, true);
    WriteWaves(dir_ / "content/tables/bosses.json", waves, false);

    app::SessionOptions o;
    o.contentDir = (dir_ / "content").string();
    o.dataDir = (dir_ / "data").string();
    o.seed = seed;
    // Bounded as a run of the game bounds it: a long benchmark would
    // otherwise measure a log growing without end.
    o.log = std::make_shared<host::Log>();
    o.log->SetMemoryLimit(host::Log::kRunMemoryLines);
    std::vector<std::string> errors;
    session_ = std::make_unique<app::GameSession>();
    ok_ = session_->Load(o, errors);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
}

BenchGame::~BenchGame() {
    session_.reset();
    std::error_code ec;
    // With an error code, a failed delete is ignored instead of throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

Game::Ingame::Enemy::EnemyBase& BenchGame::AddEnemy(Game::Data::EnemyType type, host::Vec3 at) {
    const host::TemplateRef* tpl = GetReference::DataManager()->FindEnemyOf(type);
    host::GameObject* obj = Scene().Instantiate(*tpl, at, host::Quat::Identity());
    auto* enemy = obj->GetComponent<Game::Ingame::Enemy::EnemyBase>();
    // Started and listed as EnemyInit does it, but past any bound on the
    // wave's own spawning: the benchmark decides how many there are.
    auto* waves = GetReference::EnemyManager();
    enemy->Init(waves->HpMultiplier());
    waves->ListEnemy(*enemy);
    return *enemy;
}

host::Vec3 BenchGame::RingPoint(float rMin, float rMax) {
    auto& r = Scene().Rand();
    float a = r.Range(0.f, 6.2831853f);
    // Drawn by radius, not area: with even draws from 2 to 4, half the points lie within 3, which
    // is only 5/12 of the ring.
    float d = r.Range(rMin, rMax);
    return {d * std::cos(a), d * std::sin(a), 0.f};
}

}  // namespace bench
