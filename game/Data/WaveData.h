#pragma once
#include <vector>

#include "game/Data/EnemySpawnData.h"

namespace Game::Data {

// One wave record of the wave or boss table.
class WaveData {
public:
    std::vector<EnemySpawnData> enemyWave;
    float hpMultiplier = 0.f;
    float goldMultiplier = 0.f;
    float timeLimit = 0.f;

    const std::vector<EnemySpawnData>& EnemyWave() const { return enemyWave; }
    float HpMultiplier() const { return hpMultiplier; }
    float GoldMultiplier() const { return goldMultiplier; }
    float TimeLimit() const { return timeLimit; }

    // A record that shares nothing with this one.
    WaveData Copy() const;
    void Init(float hp, float gold, float time);

    friend bool operator==(const WaveData&, const WaveData&) = default;
};

}  // namespace Game::Data
