#pragma once
// The in-game events. Listeners are only ever added; the events live as long
// as the in-game root.
#include <memory>

#include "host/scene/Event.h"

namespace Game::Ingame::Gun {
class BulletBase;
}
namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game {

class EventManager {
public:
    void Init();

    std::unique_ptr<host::Event<int>> OnReloadStart;
    std::unique_ptr<host::Event<int>> OnReloadEnd;
    std::unique_ptr<host::Event<>> OnEnemyAttacked;
    std::unique_ptr<host::Event<>> OnEnemyDead;
    std::unique_ptr<host::Event<Ingame::Gun::BulletBase&, Ingame::Enemy::EnemyBase&>> OnBulletHitByEnemy;
};

}  // namespace Game
