#pragma once
// The electric chain: every bullet contact shocks the hit enemy and, hop by
// hop, every enemy standing within the hop distance of one already shocked.
#include <cstdint>
#include <string>
#include <vector>

#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Perk/ChainNode.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "host/draw/LineRenderer.h"
#include "host/physics/PhysicsWorld.h"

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

    // A bullet contact: the hit enemy is shocked, then the flood from it runs.
    void TryElectricEffect(Gun::BulletBase& bulletbase, Enemy::EnemyBase& target);

    // The latest chain, in the order the enemies were shocked.
    const std::vector<ChainNode>& ChainTree() const { return chainTree; }
    const std::vector<host::Ref<Enemy::EnemyBase>>& AlreadyHitEnemyList() const { return alreadyHitEnemyList; }

    // "#.#" of variable / 10: 15 gives 1.5, 20 gives 2, 5 gives .5, 0 gives "".
    static std::string ShowHopDistance(int variable);

    Electric() = default;
    // A copy starts with no chain of its own.
    Electric(const Electric& o) : ComponentOf(o) {}

private:
    // The whole flood from `target`, depth first: each enemy within the hop
    // distance that is not shocked yet is shocked, and its own flood runs to
    // the end before the next one is looked at. Only within a contact.
    void ElectricChain(Enemy::EnemyBase& target);
    void ApplyElectricEffect(Enemy::EnemyBase& target, Enemy::EnemyBase& parent, bool isRoot);
    int electricChainDistance() const { return CurrentVariable(); }
    // The enemy of a collider the overlap query returned, or -1 when it is
    // not an enemy; remembered for the rest of the chain.
    int32_t EnemyOf(host::ColliderHandle handle);
    int32_t SlotOf(Enemy::EnemyBase& enemy);
    void BeginChain();
    // The chain's arc, from each shocked enemy's source to it.
    void DrawArc(Enemy::EnemyBase& root);

    std::vector<ChainNode> chainTree;
    std::vector<host::Ref<Enemy::EnemyBase>> alreadyHitEnemyList;
    Gun::BulletOption option;

    // Bookkeeping of the running chain, kept between chains so that a steady
    // game allocates nothing here. A chain through n packed enemies would look
    // at n x n query entries if every shocked enemy asked the physics world
    // again; instead, near the hit enemy the flood reads a grid built from
    // the hit enemy's own query, which holds every enemy in reach there:
    // the query circle is ten hops wide, and a hop from an enemy at most
    // eight hops out stays inside it with a hop to spare for the colliders.
    struct HandleSeen {
        uint32_t generation = 0;
        uint32_t chain = 0;
        int32_t enemy = -1;
    };
    // Everyone within a hop lies in the 3 x 3 cells about the hop's enemy.
    static constexpr int kNearCells = 9;
    struct Hop {
        Enemy::EnemyBase* from;
        host::Vec3 at;
        bool fromGrid;
        size_t begin, next, end;  // a queried hop: its entries in `entries`
        // A grid hop: the cells about it that hold enemies, and in each the
        // index from which it has not looked yet.
        int32_t cellCount;
        int32_t cells[kNearCells];
        int32_t cursor[kNearCells];
    };
    // The grid's enemies of one cell, by rank (their order in the hit
    // enemy's query); `next` skips those already shocked.
    struct Cell {
        std::vector<int32_t> ranks;
        std::vector<int32_t> next;
    };
    struct GridPlace {
        int32_t cell = -1;
        int32_t index = -1;
    };

    void OpenHop(Enemy::EnemyBase& from);
    void BuildGrid(const Hop& rootHop, float hop, float queryRadius);
    // The grid enemy of lowest rank after the hop's last one that is not
    // shocked yet, or -1.
    int32_t NextFromGrid(Hop& hop);
    void FindNearCells(Hop& hop) const;
    int32_t FirstUnshocked(Cell& cell, int32_t index);
    struct CellCoords {
        int32_t x, y;
    };
    CellCoords CellOf(host::Vec3 at) const;
    // The cell in use at `coords`, or -1; -1 too outside the grid.
    int32_t CellAt(CellCoords coords) const;
    int32_t MakeCellAt(CellCoords coords);

    uint32_t chainNumber = 0;
    bool chainRunning = false;
    uint64_t lastArcFrame = UINT64_MAX;
    host::Ref<Enemy::EnemyBase> lastArcRoot;
    std::vector<host::LineRenderer::Segment> arcSegments;
    std::vector<HandleSeen> seenByHandle;          // indexed by collider slot
    std::vector<Enemy::EnemyBase*> chainEnemies;   // every enemy met in this chain
    std::vector<char> chainEnemyHit;               // parallel to chainEnemies
    std::vector<GridPlace> gridPlaceOf;            // parallel to chainEnemies
    // Slot of each enemy met in this chain: open addressing, an entry counts
    // only when stamped with this chain.
    struct SlotEntry {
        const Enemy::EnemyBase* enemy = nullptr;
        int32_t slot = -1;
        uint32_t chain = 0;
    };
    std::vector<SlotEntry> slotTable;  // a power of two long
    void GrowSlotTable();
    std::vector<host::ColliderHandle> entries;     // the query results of the open hops
    std::vector<host::ColliderHandle> query;
    std::vector<Hop> hops;

    bool haveGrid = false;
    static constexpr float kCellOverHop = 1.001f;
    float gridCell = 0.f;
    host::Vec3 gridCentre{};
    float gridReach = 0.f;  // hops from enemies this near the centre read the grid
    std::vector<Cell> cells;
    size_t cellsInUse = 0;
    // Only hops from enemies within gridReach of the centre read the grid, so
    // it needs the cells up to this many from the centre's, and no more.
    static constexpr int32_t kMaxGridSpan = 64;
    int32_t gridSpan = 0;
    std::vector<int32_t> cellOfCoords;  // (2 span + 1)^2, row by row; -1 for none
    std::vector<int32_t> slotOfRank;
};

}  // namespace Game::Ingame::Perk
