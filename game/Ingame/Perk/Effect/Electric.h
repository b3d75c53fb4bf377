#pragma once
// The electric chain: every bullet contact shocks the hit enemy and, hop by
// hop, every enemy standing within the hop distance of one already shocked.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Perk/ChainNode.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "host/PhysicsWorld.h"

namespace Game::Ingame::Gun {
class BulletBase;
}

namespace Game::Ingame::Perk {

class Electric : public host::ComponentOf<Electric, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "Electric";
    // The variable is the hop distance in tenths of a unit.
    static constexpr float kHopDivisor = 10.f;
    // A shock is this share of a non-critical hit.
    static constexpr float kShockDamageFactor = 0.1f;
    static constexpr int kElectricEffectNumber = 2;
    static constexpr std::string_view kEnemyTag = "Enemy";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::Electric; }

    void TryElectricEffect(Gun::BulletBase& bulletbase, Enemy::EnemyBase& target);
    // The whole flood from `target`, depth first: each enemy within the hop
    // distance that is not shocked yet is shocked, and its own flood runs to
    // the end before the next one is looked at.
    void ElectricChain(Enemy::EnemyBase& target);
    void ApplyElectricEffect(Enemy::EnemyBase& target, Enemy::EnemyBase& parent, bool isRoot);

    // The latest chain, in the order the enemies were shocked.
    const std::vector<ChainNode>& ChainTree() const { return chainTree; }
    const std::vector<host::Ref<Enemy::EnemyBase>>& AlreadyHitEnemyList() const { return alreadyHitEnemyList; }

    // "#.#" of variable / 10: 15 gives 1.5, 20 gives 2, 5 gives .5, 0 gives "".
    static std::string ShowHopDistance(int variable);

    Electric() = default;
    // A copy starts with no chain of its own.
    Electric(const Electric& o) : ComponentOf(o) {}

private:
    int electricChainDistance() const { return CurrentVariable(); }
    // The enemy of a collider the overlap query returned, or -1 when it is
    // not an enemy; remembered for the rest of the chain.
    int32_t EnemyOf(host::ColliderHandle handle);
    int32_t SlotOf(Enemy::EnemyBase& enemy);
    void BeginChain();

    std::vector<ChainNode> chainTree;
    std::vector<host::Ref<Enemy::EnemyBase>> alreadyHitEnemyList;
    Gun::BulletOption option;

    // Bookkeeping of the running chain, kept between chains so that a steady
    // game allocates nothing here. A chain through n packed enemies looks at
    // n x n query entries; each look must cost next to nothing.
    struct HandleSeen {
        uint32_t generation = 0;
        uint32_t chain = 0;
        int32_t enemy = -1;
    };
    struct Hop {
        Enemy::EnemyBase* from;
        size_t begin, next, end;  // this hop's entries in `entries`
    };
    uint32_t chainNumber = 0;
    bool chainRunning = false;
    std::vector<HandleSeen> seenByHandle;          // indexed by collider slot
    std::vector<Enemy::EnemyBase*> chainEnemies;   // every enemy met in this chain
    std::vector<char> chainEnemyHit;               // parallel to chainEnemies
    std::unordered_map<const Enemy::EnemyBase*, int32_t> slotOfEnemy;
    std::vector<host::ColliderHandle> entries;     // the query results of the open hops
    std::vector<host::ColliderHandle> query;
    std::vector<Hop> hops;
};

}  // namespace Game::Ingame::Perk
