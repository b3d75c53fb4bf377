#include "game/Util/CommonLogic.h"

#include <limits>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/Core/GameManager.h"
#include "game/Util/GetReference.h"
#include "host/ui/Pointer.h"
#include "host/scene/Scene.h"

namespace Game::Util {

using Ingame::Enemy::EnemyBase;

static EnemyBase* NearestWithin(float limit) {
    auto* em = GetReference::EnemyManager();
    if (!em || em->EnemyList().empty()) return nullptr;
    host::Vec3 player = GetReference::PlayerPos();
    EnemyBase* best = nullptr;
    for (const auto& ref : em->EnemyList()) {
        EnemyBase* e = ref.Get();
        if (!e) continue;
        float d = host::Distance(e->Object().Position(), player);
        if (d < limit) {
            best = e;
            limit = d;
        }
    }
    return best;
}

EnemyBase* CommonLogic::FindNearEnemy() {
    auto* stat = GetReference::PStat();
    return stat ? NearestWithin(stat->AttackRange) : nullptr;
}

EnemyBase* CommonLogic::FindNearEnemyOutside() {
    auto* stat = GetReference::PStat();
    return stat ? NearestWithin(stat->AttackRange + 2.f) : nullptr;
}

EnemyBase* CommonLogic::FindNearEnemy(EnemyBase& currentEnemy) {
    auto* em = GetReference::EnemyManager();
    if (!em || em->EnemyList().empty()) return nullptr;
    host::Vec3 from = currentEnemy.Object().Position();
    float limit = std::numeric_limits<float>::infinity();
    EnemyBase* best = nullptr;
    for (const auto& ref : em->EnemyList()) {
        EnemyBase* e = ref.Get();
        if (!e || e == &currentEnemy) continue;
        float d = host::Distance(from, e->Object().Position());
        if (d < limit) {
            best = e;
            limit = d;
        }
    }
    if (!best) currentEnemy.GetScene().GetLog().Write("Failed to Find Enemy");
    return best;
}

bool CommonLogic::MouseOnCanvas(host::Vec2 upperLeft, host::Vec2 lowerRight) {
    if (upperLeft.x > lowerRight.x || upperLeft.y < lowerRight.y) return false;
    GameManager* game = GameManager::Instance();
    if (!game) return false;
    host::Vec2 p = game->GetScene().Service<host::Pointer>().Position();
    return upperLeft.x <= p.x && p.x <= lowerRight.x && lowerRight.y <= p.y && p.y <= upperLeft.y;
}

}  // namespace Game::Util
