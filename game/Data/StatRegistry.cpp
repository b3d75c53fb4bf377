#include "game/Data/StatRegistry.h"

#include <algorithm>
#include <cassert>

namespace Game::Data {
namespace {

using Range = StatKind::Range;

struct Registered {
    std::vector<StatKind> kinds;
    std::vector<EnumEntry<StatType>> entries;

    Registered() {
        // The gun waits one over the fire rate between shots, so a rate of 0
        // or below would stop it for good. Damage, range, a chance and a bonus
        // below 0 have no meaning: a negative attack would heal, a negative
        // range would never see an enemy, and a critical hit with a negative
        // bonus would be weaker than a normal one.
        kinds = {
            {StatType::AttackLevel, "AttackLevel", "tables/stats/attack.json", 0, 0, "", Range::NotNegative},
            {StatType::RangeLevel, "RangeLevel", "tables/stats/range.json", 3, 3, "", Range::NotNegative},
            {StatType::FireDelayLevel, "FireDelayLevel", "tables/stats/firerate.json", 2, 3, "", Range::Positive},
            {StatType::CriticalChanceLevel, "CriticalChanceLevel", "tables/stats/critchance.json", 1, 1, "%",
             Range::NotNegative},
            {StatType::CriticalDamageLevel, "CriticalDamageLevel", "tables/stats/critdamage.json", 2, 1, "%",
             Range::NotNegative},
        };
        Refresh();
    }

    void Refresh() {
        entries.clear();
        for (const StatKind& k : kinds) entries.push_back({k.name, k.type});
    }
};

// Built on first use and only changed by a test's ScopedAddition.
Registered& Table() {
    static Registered table;
    return table;
}

}  // namespace

std::span<const StatKind> StatRegistry::All() { return Table().kinds; }

std::span<const EnumEntry<StatType>> StatRegistry::Entries() { return Table().entries; }

const StatKind* StatRegistry::Find(StatType type) {
    for (const StatKind& k : Table().kinds)
        if (k.type == type) return &k;
    return nullptr;
}

std::size_t StatRegistry::IndexOf(StatType type) {
    const auto& kinds = Table().kinds;
    return static_cast<std::size_t>(
        std::find_if(kinds.begin(), kinds.end(), [type](const StatKind& k) { return k.type == type; }) -
        kinds.begin());
}

StatRegistry::ScopedAddition::ScopedAddition(StatKind kind) : type(kind.type) {
    assert(!Find(kind.type) && "a stat is registered once");
    Table().kinds.push_back(kind);
    Table().Refresh();
}

StatRegistry::ScopedAddition::~ScopedAddition() {
    auto& kinds = Table().kinds;
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [this](const StatKind& k) { return k.type == type; }),
                kinds.end());
    Table().Refresh();
}

}  // namespace Game::Data
