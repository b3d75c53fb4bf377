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
#include "host/physics/Collider.h"
#include "host/scene/Scene.h"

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
    DrawArc(target);
    chainRunning = false;
}

void Electric::DrawArc(EnemyBase& root) {
    // A level bought k times runs the same chain k times a contact: one
    // picture of it is enough.
    const uint64_t frame = GetScene().FrameCount();
    if (frame == lastArcFrame && lastArcRoot.Get() == &root) return;
    lastArcFrame = frame;
    lastArcRoot = host::Ref<EnemyBase>(&root);
    arcSegments.clear();
    for (const ChainNode& node : chainTree) {
        if (node.isRoot) continue;
        const EnemyBase* from = node.parent.Get();
        const EnemyBase* to = node.target.Get();
        if (from && to) arcSegments.push_back({from->Object().Position(), to->Object().Position()});
    }
    if (auto* effects = GetReference::EffectManager()) effects->SpawnChainArc(arcSegments);
}

void Electric::BeginChain() {
    alreadyHitEnemyList.clear();
    chainTree.clear();
    chainEnemies.clear();
    chainEnemyHit.clear();
    gridPlaceOf.clear();
    haveGrid = false;
    if (++chainNumber == 0) {
        // After 2^32 chains the stamps would repeat: forget them all once.
        for (HandleSeen& seen : seenByHandle) seen = HandleSeen{};
        for (SlotEntry& entry : slotTable) entry = SlotEntry{};
        chainNumber = 1;
    }
}

void Electric::ApplyElectricEffect(EnemyBase& target, EnemyBase& parent, bool isRoot) {
    static constexpr std::string_view kApply = "Apply Electric Effect to ", kFrom = " - from ";
    const std::string& to = target.Object().Name();
    const std::string& from = parent.Object().Name();
    std::string line;
    line.reserve(kApply.size() + to.size() + kFrom.size() + from.size());
    line.append(kApply).append(to).append(kFrom).append(from);
    GetScene().GetLog().Write(std::move(line));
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
        Hop& hop = hops.emplace_back();
        hop.from = &from;
        hop.at = at;
        hop.fromGrid = true;
        FindNearCells(hop);
        return;
    }
    GetScene().Physics().OverlapCircle({at.x, at.y}, static_cast<float>(electricChainDistance()), query);
    const size_t begin = entries.size();
    entries.insert(entries.end(), query.begin(), query.end());
    Hop& hop = hops.emplace_back();
    hop.from = &from;
    hop.at = at;
    hop.fromGrid = false;
    hop.begin = hop.next = begin;
    hop.end = entries.size();
    hop.cellCount = 0;
}

void Electric::BuildGrid(const Hop& rootHop, float hop, float queryRadius) {
    cellsInUse = 0;
    slotOfRank.clear();
    // A little wider than a hop, so that rounding can never put two enemies
    // a hop apart two cells apart.
    gridCell = hop * kCellOverHop;
    gridCentre = rootHop.at;
    gridReach = queryRadius - 2.f * hop;
    if (!(hop > 0.f) || gridReach < 0.f) return;
    // A hop's enemy is at most gridReach out, so in a cell at most
    // ceil(gridReach / gridCell) from the centre's; its neighbours one more,
    // and one more for rounding.
    const float span = std::ceil(gridReach / gridCell) + 2.f;
    if (!(span <= static_cast<float>(kMaxGridSpan))) return;  // every hop asks the physics world
    gridSpan = static_cast<int32_t>(span);
    const auto side = static_cast<size_t>(2 * gridSpan + 1);
    cellOfCoords.assign(side * side, -1);
    for (size_t i = rootHop.begin; i < rootHop.end; ++i) {
        const int32_t slot = EnemyOf(entries[i]);
        if (slot < 0 || gridPlaceOf[static_cast<size_t>(slot)].cell >= 0) continue;
        const host::Vec3 at = chainEnemies[static_cast<size_t>(slot)]->Object().Position();
        // Farther out it is never within a hop of a hop that reads the grid.
        const int32_t c = MakeCellAt(CellOf(at));
        if (c < 0) continue;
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
    // Clamped so that an enemy however far out maps to a cell past the
    // grid's edge, never to an overflowing number.
    const float limit = static_cast<float>(kMaxGridSpan + 2);
    const float x = std::clamp(std::floor((at.x - gridCentre.x) / gridCell), -limit, limit);
    const float y = std::clamp(std::floor((at.y - gridCentre.y) / gridCell), -limit, limit);
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

int32_t Electric::CellAt(CellCoords coords) const {
    if (coords.x < -gridSpan || coords.x > gridSpan || coords.y < -gridSpan || coords.y > gridSpan) return -1;
    const auto side = static_cast<size_t>(2 * gridSpan + 1);
    return cellOfCoords[static_cast<size_t>(coords.y + gridSpan) * side + static_cast<size_t>(coords.x + gridSpan)];
}

int32_t Electric::MakeCellAt(CellCoords coords) {
    if (coords.x < -gridSpan || coords.x > gridSpan || coords.y < -gridSpan || coords.y > gridSpan) return -1;
    const auto side = static_cast<size_t>(2 * gridSpan + 1);
    int32_t& at = cellOfCoords[static_cast<size_t>(coords.y + gridSpan) * side + static_cast<size_t>(coords.x + gridSpan)];
    if (at >= 0) return at;
    if (cellsInUse == cells.size()) cells.emplace_back();
    Cell& cell = cells[cellsInUse];
    cell.ranks.clear();
    cell.next.clear();
    at = static_cast<int32_t>(cellsInUse++);
    return at;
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

void Electric::FindNearCells(Hop& hop) const {
    hop.cellCount = 0;
    const CellCoords centre = CellOf(hop.at);
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (const int32_t c = CellAt({centre.x + dx, centre.y + dy}); c >= 0) {
                hop.cells[hop.cellCount] = c;
                hop.cursor[hop.cellCount] = 0;
                ++hop.cellCount;
            }
}

int32_t Electric::NextFromGrid(Hop& hop) {
    // Ranks only grow within a hop, so each cell is read on from where the
    // hop left it: what lies before its cursor is shocked already or ranks
    // below the last one taken.
    int32_t best = -1, bestAt = -1;
    for (int32_t k = 0; k < hop.cellCount; ++k) {
        Cell& cell = cells[static_cast<size_t>(hop.cells[k])];
        const int32_t i = FirstUnshocked(cell, hop.cursor[k]);
        hop.cursor[k] = i;
        if (i < static_cast<int32_t>(cell.ranks.size())) {
            const int32_t rank = cell.ranks[static_cast<size_t>(i)];
            if (best < 0 || rank < best) {
                best = rank;
                bestAt = k;
            }
        }
    }
    if (best < 0) return -1;
    ++hop.cursor[bestAt];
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

namespace {

size_t HashOf(const EnemyBase* enemy) {
    // Fibonacci hashing of the address; the low bits of an address say little.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(enemy) >> 4) * 0x9E3779B97F4A7C15ull >> 16);
}

}  // namespace

int32_t Electric::SlotOf(EnemyBase& enemy) {
    // Kept at most half full, so a probe ends soon.
    if (2 * (chainEnemies.size() + 1) > slotTable.size()) GrowSlotTable();
    const size_t mask = slotTable.size() - 1;
    for (size_t i = HashOf(&enemy) & mask;; i = (i + 1) & mask) {
        SlotEntry& entry = slotTable[i];
        if (entry.chain != chainNumber) {
            entry = {&enemy, static_cast<int32_t>(chainEnemies.size()), chainNumber};
            chainEnemies.push_back(&enemy);
            chainEnemyHit.push_back(0);
            gridPlaceOf.emplace_back();
            return entry.slot;
        }
        if (entry.enemy == &enemy) return entry.slot;
    }
}

void Electric::GrowSlotTable() {
    std::vector<SlotEntry> grown(std::max<size_t>(64, slotTable.size() * 2));
    const size_t mask = grown.size() - 1;
    for (size_t slot = 0; slot < chainEnemies.size(); ++slot) {
        size_t i = HashOf(chainEnemies[slot]) & mask;
        while (grown[i].chain == chainNumber) i = (i + 1) & mask;
        grown[i] = {chainEnemies[slot], static_cast<int32_t>(slot), chainNumber};
    }
    slotTable.swap(grown);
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
