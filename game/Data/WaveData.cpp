/*
 * Duplicates a wave record and sets its three numbers; WaveTable builds appended records from such
 * duplicates.
 */
#include "game/Data/WaveData.h"

namespace Game::Data {

// Fields are copied one by one, so a field added later keeps its default here until listed.
WaveData WaveData::Copy() const {
    WaveData copy;
    copy.enemyWave.reserve(enemyWave.size());
    for (const EnemySpawnData& line : enemyWave) {
        EnemySpawnData fresh;
        fresh.Type = line.Type;
        fresh.Number = line.Number;
        fresh.cycle = line.cycle;
        copy.enemyWave.push_back(fresh);
    }
    copy.hpMultiplier = hpMultiplier;
    copy.goldMultiplier = goldMultiplier;
    copy.timeLimit = timeLimit;
    return copy;
}

void WaveData::Init(float hp, float gold, float time) {
    hpMultiplier = hp;
    goldMultiplier = gold;
    timeLimit = time;
}

}  // namespace Game::Data
