#pragma once
// Queries that pick an enemy: one pass over the wave director's list each,
// no allocation. And one that tells whether the pointer is in a screen box.
#include "host/scene/Math.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::Util {

class CommonLogic {
public:
    CommonLogic() = delete;
    // The nearest enemy strictly inside the attack range; earliest on ties.
    static Ingame::Enemy::EnemyBase* FindNearEnemy();
    // The same within the attack range plus 2 units, to turn towards.
    static Ingame::Enemy::EnemyBase* FindNearEnemyOutside();
    // The nearest other listed enemy to `currentEnemy`, however far.
    static Ingame::Enemy::EnemyBase* FindNearEnemy(Ingame::Enemy::EnemyBase& currentEnemy);
    // Whether the pointer (screen pixels, y up) lies in the box, all four
    // edges included. A box whose corners are the wrong way round holds
    // nothing; so does every box while no game runs.
    static bool MouseOnCanvas(host::Vec2 upperLeft, host::Vec2 lowerRight);
};

}  // namespace Game::Util
