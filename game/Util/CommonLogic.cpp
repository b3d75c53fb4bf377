/*
 * Picks enemies through the enemy manager's index and tests the pointer against a screen box. The
 * range searches measure from the player's position, with a limit read from the live stats at each
 * call. Callers must expect null when the stats, the manager or a fitting enemy is missing.
 */
#include "game/Util/CommonLogic.h"

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/Core/GameManager.h"
#include "game/Util/GetReference.h"
#include "host/ui/Pointer.h"
#include "host/scene/Scene.h"

namespace Game::Util {

using Ingame::Enemy::EnemyBase;

// Both searches go through the wave director's index of its list, which
// answers as one pass over the list in order would.
static EnemyBase* NearestWithin(float limit) {
    auto* em = GetReference::EnemyManager();
    if (!em || em->EnemyList().empty()) return nullptr;
    return em->Enemies().NearestWithin(GetReference::PlayerPos(), limit);
}

EnemyBase* CommonLogic::FindNearEnemy() {
    auto* stat = GetReference::PStat();
    return stat ? NearestWithin(stat->AttackRange) : nullptr;
}

EnemyBase* CommonLogic::FindNearEnemyOutside() {
    auto* stat = GetReference::PStat();
    // With an AttackRange of 5 the limit is 7, so an enemy 6 units away is found here but not by
    // FindNearEnemy().
    return stat ? NearestWithin(stat->AttackRange + 2.f) : nullptr;
}

EnemyBase* CommonLogic::FindNearEnemy(EnemyBase& currentEnemy) {
    auto* em = GetReference::EnemyManager();
    if (!em || em->EnemyList().empty()) return nullptr;
    EnemyBase* best = em->Enemies().NearestOther(currentEnemy);
    // Reached only with a non-empty list; an empty one returns null above without a log line.
    if (!best) currentEnemy.GetScene().GetLog().Write("Failed to Find Enemy");
    return best;
}

bool CommonLogic::MouseOnCanvas(host::Vec2 upperLeft, host::Vec2 lowerRight) {
    // With y up, the upper left corner has the larger y: (0, 10) and (20, 0) form a valid box.
    if (upperLeft.x > lowerRight.x || upperLeft.y < lowerRight.y) return false;
    GameManager* game = GameManager::Instance();
    if (!game) return false;
    host::Vec2 p = game->GetScene().Service<host::Pointer>().Position();
    return upperLeft.x <= p.x && p.x <= lowerRight.x && lowerRight.y <= p.y && p.y <= upperLeft.y;
}

}  // namespace Game::Util
