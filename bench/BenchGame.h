#pragma once
// A whole game for the benchmarks: a scratch copy of the shipped content with
// the benchmark's own spawn lines and time limit in every wave, and a scratch
// data folder that the game really saves into.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "game/Data/Enums.h"
#include "host/scene/Math.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace bench {

struct BenchLine {
    std::string type;  // an "EnemyType" name, as the wave table writes it
    float cycle = 1.f;
    int number = 1;
};

struct BenchWaves {
    // The spawn lines of every wave; boss waves spawn nothing. Without any,
    // no wave spawns.
    std::vector<BenchLine> lines;
    float timeLimit = 1e6f;
};

class BenchGame {
public:
    explicit BenchGame(const BenchWaves& waves, uint64_t seed = 3);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the content did not load; the errors went to stderr.
    bool Ok() const { return ok_; }
    host::Scene& Scene() { return session_->Scene(); }
    void Step(float dt) { session_->Step(dt); }

    // An enemy of `type` made from its template at `at`, started with the
    // running wave's health and listed by the wave director, as a spawn does
    // it, however many the wave itself would allow.
    Game::Ingame::Enemy::EnemyBase& AddEnemy(Game::Data::EnemyType type, host::Vec3 at);
    // A point at a random angle between `rMin` and `rMax` from the gunner.
    host::Vec3 RingPoint(float rMin, float rMax);

private:
    std::filesystem::path dir_;
    // Ended before the scratch folder goes, with whatever it still writes.
    std::unique_ptr<app::GameSession> session_;
    bool ok_ = false;
};

}  // namespace bench
