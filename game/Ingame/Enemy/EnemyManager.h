#pragma once
// The wave director: starts waves by number, runs their spawn lines, keeps
// the living enemies, counts the wave clock, and moves on at the time limit
// or one wave back when the player's death event is raised.
#include <cstdint>
#include <vector>

#include "game/Data/EnemySpawnData.h"
#include "game/Data/WaveData.h"
#include "game/Ingame/Enemy/EnemyIndex.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Routine.h"

namespace Game::Ingame::Enemy {

class EnemyBase;

class EnemyManager : public host::ComponentOf<EnemyManager> {
public:
    static constexpr std::string_view kTypeName = "EnemyManager";
    // The wave-end sound plays at this clock, whatever the wave's length.
    static constexpr float kWaveEndSoundTime = 54.f;
    // Live enemies at most, unless the scene sets maxLiveEnemies: a flood of
    // spawns past it waits for room instead of growing without end. Crowds
    // of the benchmark (10,000) fit.
    static constexpr int kDefaultMaxLiveEnemies = 10'000;

    EnemyManager() { WantsStep(); }

    void Init();
    void PlayWave(int waveNum);
    void GoBackWave();
    void SetTargetIndicator();
    void EnemyInit(EnemyBase& enemy);
    void EnemyDead(EnemyBase& enemy);

    // The living enemies of the running wave, in creation order.
    const std::vector<host::Ref<EnemyBase>>& EnemyList() const { return enemyList.List(); }
    // Lists an enemy started by someone else (EnemyInit lists its own).
    void ListEnemy(EnemyBase& enemy) { enemyList.Add(enemy); }
    // The target searches, on the list (see EnemyIndex).
    const EnemyIndex& Enemies() const { return enemyList; }
    int CurrentWave() const;
    // Every tenth wave (counted from 1) brings its boss lines.
    static bool IsBossWave(int waveNum);
    float CurrTime() const { return currTime; }
    float MaxTime() const { return currWave ? currWave->timeLimit : 0.f; }
    bool WaveStarted() const { return waveStarted; }
    // Enemies of this run killed in combat, and those paid for at a wave's
    // clear; kept for reports, not saved.
    uint64_t Kills() const { return kills; }
    uint64_t ClearedOnWaveEnd() const { return clearedOnWaveEnd; }
    float HpMultiplier() const { return hpMultiplier; }
    const Data::WaveData* CurrWave() const { return currWave; }
    EnemyBase* CurrentTarget() const;
    int MaxLiveEnemies() const { return maxLiveEnemies; }
    // Spawns of the running wave that wait for room under the bound.
    int64_t WaitingSpawns() const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void WaveClear();
    void SpawnEnemy(Data::EnemyType type);
    // `number` spawns of `type`: those the bound has room for now, the rest
    // left waiting in the order they were due.
    void SpawnOrWait(Data::EnemyType type, int64_t number);
    void SpawnWaiting();
    host::GameObject* GetRandomSpawnPoint();
    host::Routine PlayMonsterLine(Data::EnemySpawnData line);
    int currWaveIndex() const;

    std::vector<host::ObjectRef> spawnPoints;
    host::Ref<host::AudioSource> audioSource;
    EnemyIndex enemyList;
    host::Ref<EnemyBase> currEnemy;
    const Data::WaveData* currWave = nullptr;  // a row of the wave table, never copied
    float currTime = 0.f;
    bool waveStarted = false;
    float hpMultiplier = 1.f;
    bool playSound = false;
    uint64_t kills = 0;
    uint64_t clearedOnWaveEnd = 0;
    int maxLiveEnemies = kDefaultMaxLiveEnemies;
    struct Waiting {
        Data::EnemyType type;
        int64_t count;
    };
    std::vector<Waiting> waiting;  // oldest first; emptied when the wave ends
    bool boundTold = false;        // the log has said this wave reached the bound
};

}  // namespace Game::Ingame::Enemy
