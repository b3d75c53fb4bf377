#pragma once
// Queries that pick an enemy: one pass over the wave director's list each,
// no allocation.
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
};

}  // namespace Game::Util
