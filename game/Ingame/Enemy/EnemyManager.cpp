#include "game/Ingame/Enemy/EnemyManager.h"

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/CommonLogic.h"
#include "game/Util/GetReference.h"
#include "host/FieldReader.h"
#include "host/Scene.h"

namespace Game::Ingame::Enemy {

EnemyBase* EnemyManager::CurrentTarget() const { return currEnemy.Get(); }

void EnemyManager::Init() {
    enemyList.clear();
    currEnemy = nullptr;
    waveStarted = false;
    currTime = 0.f;
    playSound = false;
    Util::GetReference::PlayerManager()->OnDead().AddListener(*this, [this] { GoBackWave(); });
}

void EnemyManager::SetTargetIndicator() {
    EnemyBase* nearest = Util::CommonLogic::FindNearEnemy();
    if (nearest == currEnemy.Get()) return;
    if (EnemyBase* old = currEnemy.Get())
        if (host::GameObject* marker = old->TargetIndicator()) marker->SetActive(false);
    currEnemy = nearest;
    if (nearest)
        if (host::GameObject* marker = nearest->TargetIndicator()) marker->SetActive(true);
}

void EnemyManager::GoBackWave() {
    // The fight (removing the enemies, restarting the previous wave) is built
    // on top of this; for now only the running wave is abandoned.
    waveStarted = false;
    StopAllRoutines();
    enemyList.clear();
}

void EnemyManager::LoadFields(host::FieldReader& in) {
    in.ObjectList("spawnPoints", spawnPoints, host::Need::Required);
    in.Component("audioSource", audioSource);
}

void EnemyManager::VisitRefs(host::RefVisitor& v) {
    v(spawnPoints);
    v(audioSource);
    v(currEnemy);
}

}  // namespace Game::Ingame::Enemy
