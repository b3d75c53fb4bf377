#include "game/Ingame/Perk/Effect/Electric.h"

#include "game/Core/EventManager.h"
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
    slotOfEnemy.clear();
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
    target.GetDamaged(damage, Data::DamageType::Electric);
    if (auto* effects = GetReference::EffectManager()) effects->SpawnEffect(kElectricEffectNumber, target.Object());
    alreadyHitEnemyList.emplace_back(&target);
    chainEnemyHit[static_cast<size_t>(SlotOf(target))] = 1;
    chainTree.push_back(ChainNode::By(&target, &parent, isRoot));
}

void Electric::ElectricChain(EnemyBase& target) {
    const size_t outerEntries = entries.size();
    const size_t outerHops = hops.size();
    host::PhysicsWorld& physics = GetScene().Physics();
    auto open = [&](EnemyBase& from) {
        const host::Vec3 at = from.Object().Position();
        physics.OverlapCircle({at.x, at.y}, static_cast<float>(electricChainDistance()), query);
        const size_t begin = entries.size();
        entries.insert(entries.end(), query.begin(), query.end());
        hops.push_back({&from, begin, begin, entries.size()});
    };
    open(target);
    // The recursion of the flood, with its stack kept here: a chain through
    // thousands of enemies goes as deep as it is long.
    while (hops.size() > outerHops) {
        Hop& hop = hops.back();
        if (hop.next == hop.end) {
            entries.resize(hop.begin);
            hops.pop_back();
            continue;
        }
        const host::ColliderHandle handle = entries[hop.next++];
        const int32_t slot = EnemyOf(handle);
        if (slot < 0 || chainEnemyHit[static_cast<size_t>(slot)]) continue;
        EnemyBase& entry = *chainEnemies[static_cast<size_t>(slot)];
        EnemyBase& from = *hop.from;  // `hop` may move once another hop opens
        const float distance = host::Distance(from.Object().Position(), entry.Object().Position());
        if (distance <= static_cast<float>(electricChainDistance()) / kHopDivisor) {
            ApplyElectricEffect(entry, from, false);
            open(entry);
        }
    }
    entries.resize(outerEntries);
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
