#pragma once
// The wave director: runs waves by number and keeps the living enemies.
#include <vector>

#include "game/Data/WaveData.h"
#include "host/AudioSource.h"
#include "host/Component.h"

namespace Game::Ingame::Enemy {

class EnemyBase;

class EnemyManager : public host::ComponentOf<EnemyManager> {
public:
    static constexpr std::string_view kTypeName = "EnemyManager";

    void Init();
    void SetTargetIndicator();
    void GoBackWave();

    std::vector<EnemyBase*>& EnemyList() { return enemyList; }
    bool WaveStarted() const { return waveStarted; }
    float CurrTime() const { return currTime; }
    float HpMultiplier() const { return hpMultiplier; }
    EnemyBase* CurrentTarget() const;
    const std::vector<host::ObjectRef>& SpawnPoints() const { return spawnPoints; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    std::vector<host::ObjectRef> spawnPoints;
    host::Ref<host::AudioSource> audioSource;
    // Enemies leave this list when they die, before their object is freed.
    std::vector<EnemyBase*> enemyList;
    host::Ref<EnemyBase> currEnemy;
    const Data::WaveData* currWave = nullptr;
    float currTime = 0.f;
    bool waveStarted = false;
    float hpMultiplier = 1.f;
    bool playSound = false;
};

}  // namespace Game::Ingame::Enemy
