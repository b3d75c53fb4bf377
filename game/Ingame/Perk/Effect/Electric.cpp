#include "game/Ingame/Perk/Effect/Electric.h"

#include <algorithm>
#include <cmath>

#include "game/Core/EventManager.h"
#include "game/Core/GameTrace.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Util/Calculation.h"
#include "game/Util/GetReference.h"
#include "host/Collider.h"
#include "host/Scene.h"

namespace Game::Ingame::Perk {

using Enemy::EnemyBase;
using Util::GetReference;

void Electric::PerkEffect() {
    if (auto* events = GetReference::EventManager())
        if (auto& hit = events->OnBulletHitByEnemy; hit && FirstListenOn(hit.get()))
            hit->AddListener(*this, [this](Gun::BulletBase& bullet, EnemyBase& enemy) {
                TryElectricEffect(bullet, enemy);
            });
    alreadyHitEnemyList.clear();
    chainTree.clear();
}

void Electric::TryElectricEffect(Gun::BulletBase& bulletbase, EnemyBase& target) {
    // Nothing a shock sets off hits an enemy with a bullet; should it ever,
    // the inner chain must not tear down the bookkeeping of the outer one.
    if (chainRunning) return;
    chainRunning = true;
    BeginChain();
    option = bulletbase.Option();
    ApplyElectricEffect(target, target, true);
    ElectricChain(target);
    chainRunning = false;
}

void Electric::BeginChain() {
    alreadyHitEnemyList.clear();
    chainTree.clear();
    chainEnemies.clear();
    chainEnemyHit.clear();
    gridPlaceOf.clear();
    slotOfEnemy.clear();
    haveGrid = false;
    if (++chainNumber == 0) {
        // After 2^32 chains the stamps would repeat: forget them all once.
        for (HandleSeen& seen : seenByHandle) seen = HandleSeen{};
        chainNumber = 1;
    }
}

void Electric::ApplyElectricEffect(EnemyBase& target, EnemyBase& parent, bool isRoot) {
    GetScene().GetLog().Write("Apply Electric Effect to " + target.Object().Name() + " - from " +
                              parent.Object().Name());
    const int hit = Util::Calculation::AttackDamage(option, false);
    const int damage = Util::Calculation::SaturatingInt(static_cast<float>(hit) * kShockDamageFactor);
    if (auto* trace = GameTrace::Of(GetScene()); trace && target.TakesHits())
        trace->Hit(target.Object().Name(), static_cast<float>(damage), false, "electric");
    target.GetDamaged(damage, Data::DamageType::Electric);
    if (auto* effects = GetReference::EffectManager()) effects->SpawnEffect(kElectricEffectNumber, target.Object());
    alreadyHitEnemyList.emplace_back(&target);
    const auto slot = static_cast<size_t>(SlotOf(target));
    chainEnemyHit[slot] = 1;
    if (const GridPlace place = gridPlaceOf[slot]; place.cell >= 0) {
        Cell& cell = cells[static_cast<size_t>(place.cell)];
        cell.next[static_cast<size_t>(place.index)] = place.index + 1;
    }
    chainTree.push_back(ChainNode::By(&target, &parent, isRoot));
}

void Electric::ElectricChain(EnemyBase& target) {
    const size_t outerEntries = entries.size();
    const size_t outerHops = hops.size();
    const float hopDistance = static_cast<float>(electricChainDistance()) / kHopDivisor;
    OpenHop(target);
    if (!haveGrid) BuildGrid(hops.back(), hopDistance, static_cast<float>(electricChainDistance()));
    // The recursion of the flood, with its stack kept here: a chain through
    // thousands of enemies goes as deep as it is long.
    while (hops.size() > outerHops) {
        Hop& hop = hops.back();
        int32_t slot = -1;
        if (hop.fromGrid) {
            slot = NextFromGrid(hop);
            if (slot < 0) {
                hops.pop_back();
                continue;
            }
        } else {
            if (hop.next == hop.end) {
                entries.resize(hop.begin);
                hops.pop_back();
                continue;
            }
            slot = EnemyOf(entries[hop.next++]);
            if (slot < 0 || chainEnemyHit[static_cast<size_t>(slot)]) continue;
        }
        EnemyBase& entry = *chainEnemies[static_cast<size_t>(slot)];
        EnemyBase& from = *hop.from;  // `hop` may move once another hop opens
        if (host::Distance(hop.at, entry.Object().Position()) <= hopDistance) {
            ApplyElectricEffect(entry, from, false);
            OpenHop(entry);
        }
    }
    entries.resize(outerEntries);
}

void Electric::OpenHop(EnemyBase& from) {
    const host::Vec3 at = from.Object().Position();
    const float dx = at.x - gridCentre.x, dy = at.y - gridCentre.y;
    if (haveGrid && dx * dx + dy * dy <= gridReach * gridReach) {
        hops.push_back({&from, at, true, 0, 0, 0, -1});
        return;
    }
    GetScene().Physics().OverlapCircle({at.x, at.y}, static_cast<float>(electricChainDistance()), query);
    const size_t begin = entries.size();
    entries.insert(entries.end(), query.begin(), query.end());
    hops.push_back({&from, at, false, begin, begin, entries.size(), -1});
}

void Electric::BuildGrid(const Hop& rootHop, float hop, float queryRadius) {
    cellOfKey.clear();
    cellsInUse = 0;
    slotOfRank.clear();
    // A little wider than a hop, so that rounding can never put two enemies
    // a hop apart two cells apart.
    gridCell = hop * kCellOverHop;
    gridCentre = rootHop.at;
    gridReach = queryRadius - 2.f * hop;
    if (!(hop > 0.f) || gridReach < 0.f) return;
    for (size_t i = rootHop.begin; i < rootHop.end; ++i) {
        const int32_t slot = EnemyOf(entries[i]);
        if (slot < 0 || gridPlaceOf[static_cast<size_t>(slot)].cell >= 0) continue;
        const host::Vec3 at = chainEnemies[static_cast<size_t>(slot)]->Object().Position();
        const int32_t c = CellAt(CellOf(at), true);
        Cell& cell = cells[static_cast<size_t>(c)];
        gridPlaceOf[static_cast<size_t>(slot)] = {c, static_cast<int32_t>(cell.ranks.size())};
        cell.ranks.push_back(static_cast<int32_t>(slotOfRank.size()));
        slotOfRank.push_back(slot);
    }
    for (size_t c = 0; c < cellsInUse; ++c) {
        Cell& cell = cells[c];
        cell.next.resize(cell.ranks.size() + 1);
        for (size_t i = 0; i < cell.next.size(); ++i) cell.next[i] = static_cast<int32_t>(i);
    }
    // The hit enemy is shocked before its grid exists.
    for (size_t slot = 0; slot < chainEnemies.size(); ++slot)
        if (chainEnemyHit[slot] && gridPlaceOf[slot].cell >= 0) {
            const GridPlace place = gridPlaceOf[slot];
            cells[static_cast<size_t>(place.cell)].next[static_cast<size_t>(place.index)] = place.index + 1;
        }
    haveGrid = true;
}

Electric::CellCoords Electric::CellOf(host::Vec3 at) const {
    // Within the query circle the cell numbers stay small.
    return {static_cast<int32_t>(std::floor((at.x - gridCentre.x) / gridCell)),
            static_cast<int32_t>(std::floor((at.y - gridCentre.y) / gridCell))};
}

int32_t Electric::CellAt(CellCoords coords, bool create) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(coords.x)) << 32) |
                         static_cast<uint32_t>(coords.y);
    if (auto it = cellOfKey.find(key); it != cellOfKey.end()) return it->second;
    if (!create) return -1;
    if (cellsInUse == cells.size()) cells.emplace_back();
    Cell& cell = cells[cellsInUse];
    cell.ranks.clear();
    cell.next.clear();
    cellOfKey.emplace(key, static_cast<int32_t>(cellsInUse));
    return static_cast<int32_t>(cellsInUse++);
}

int32_t Electric::FirstUnshocked(Cell& cell, int32_t index) {
    // Path halving: each look at a shocked run shortens it for the next.
    const auto end = static_cast<int32_t>(cell.ranks.size());
    while (index < end && cell.next[static_cast<size_t>(index)] != index) {
        const int32_t after = cell.next[static_cast<size_t>(index)];
        cell.next[static_cast<size_t>(index)] = cell.next[static_cast<size_t>(after)];
        index = after;
    }
    return index;
}

int32_t Electric::NextFromGrid(Hop& hop) {
    // Everyone within a hop lies in the 3 x 3 cells about the hop's enemy.
    int32_t best = -1;
    const CellCoords centre = CellOf(hop.at);
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t c = CellAt({centre.x + dx, centre.y + dy}, false);
            if (c < 0) continue;
            Cell& cell = cells[static_cast<size_t>(c)];
            auto from = std::upper_bound(cell.ranks.begin(), cell.ranks.end(), hop.lastRank);
            const int32_t i = FirstUnshocked(cell, static_cast<int32_t>(from - cell.ranks.begin()));
            if (i < static_cast<int32_t>(cell.ranks.size())) {
                const int32_t rank = cell.ranks[static_cast<size_t>(i)];
                if (best < 0 || rank < best) best = rank;
            }
        }
    if (best < 0) return -1;
    hop.lastRank = best;
    return slotOfRank[static_cast<size_t>(best)];
}

int32_t Electric::EnemyOf(host::ColliderHandle handle) {
    if (handle.index >= seenByHandle.size()) seenByHandle.resize(handle.index + 1);
    HandleSeen& seen = seenByHandle[handle.index];
    if (seen.chain == chainNumber && seen.generation == handle.generation) return seen.enemy;
    seen.chain = chainNumber;
    seen.generation = handle.generation;
    seen.enemy = -1;
    auto* collider = reinterpret_cast<host::Collider*>(GetScene().Physics().UserData(handle));
    if (!collider || !collider->Object().CompareTag(kEnemyTag)) return -1;
    if (EnemyBase* enemy = collider->Object().GetComponent<EnemyBase>()) seen.enemy = SlotOf(*enemy);
    return seen.enemy;
}

int32_t Electric::SlotOf(EnemyBase& enemy) {
    auto [it, added] = slotOfEnemy.try_emplace(&enemy, static_cast<int32_t>(chainEnemies.size()));
    if (added) {
        chainEnemies.push_back(&enemy);
        chainEnemyHit.push_back(0);
        gridPlaceOf.emplace_back();
    }
    return it->second;
}

std::string Electric::PerkDescription(int level) const { return DescribeLevel(level, &ShowHopDistance); }

std::string Electric::ShowHopDistance(int variable) {
    // Whole tenths: at most one decimal, no zero before the point, no trailing zero.
    std::string text = variable < 0 ? "-" : "";
    const long long v = variable < 0 ? -static_cast<long long>(variable) : variable;
    if (v / 10 != 0) text += std::to_string(v / 10);
    if (v % 10 != 0) text += "." + std::to_string(v % 10);
    return text;
}

}  // namespace Game::Ingame::Perk
