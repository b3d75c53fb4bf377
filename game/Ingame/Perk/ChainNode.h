#pragma once
#include "game/Ingame/Enemy/EnemyBase.h"
#include "host/scene/Ref.h"

namespace Game::Ingame::Perk {

// One shock of an electric chain: who took it, and from whom it came (the hit
// enemy itself for the root). The references go empty once the enemies are gone.
struct ChainNode {
    host::Ref<Enemy::EnemyBase> target;
    host::Ref<Enemy::EnemyBase> parent;
    bool isRoot = false;

    static ChainNode By(Enemy::EnemyBase* target, Enemy::EnemyBase* parent, bool isRoot) {
        return ChainNode{target, parent, isRoot};
    }
};

}  // namespace Game::Ingame::Perk
