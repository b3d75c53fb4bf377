/*
 * Creates the in-game event objects. Their pointers are null until Init runs, and a second Init
 * replaces them with fresh events.
 */
#include "game/Core/EventManager.h"

namespace Game {

void EventManager::Init() {
    OnReloadStart = std::make_unique<host::Event<int>>();
    OnReloadEnd = std::make_unique<host::Event<int>>();
    OnEnemyAttacked = std::make_unique<host::Event<>>();
    OnEnemyDead = std::make_unique<host::Event<>>();
    OnBulletHitByEnemy = std::make_unique<host::Event<Ingame::Gun::BulletBase&, Ingame::Enemy::EnemyBase&>>();
}

}  // namespace Game
