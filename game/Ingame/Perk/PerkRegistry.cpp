/*
 * Owns the single table of perk kinds and answers lookups on it. A row's position is also the
 * index of that perk's object in PerkManager, so both sides depend on the same order.
 * ScopedAddition appends its row at the end, which leaves the positions of the existing rows
 * unchanged.
 */
#include "game/Ingame/Perk/PerkRegistry.h"

#include <algorithm>
#include <vector>

#include "game/Ingame/Perk/Effect/Dobitan.h"
#include "game/Ingame/Perk/Effect/DotDamage.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Ingame/Perk/Effect/InstantDeath.h"
#include "game/Ingame/Perk/Effect/KnockBack.h"
#include "game/Ingame/Perk/Effect/MutipleBullet.h"
#include "game/Ingame/Perk/Effect/Penetrate.h"
#include "game/Ingame/Perk/Effect/Stun.h"

namespace Game::Ingame::Perk {
namespace {

using Data::PerkType;

// Built on first use and only changed by a test's ScopedAddition.
std::vector<PerkKind>& Kinds() {
    static std::vector<PerkKind> kinds = {
        PerkKindOf<MutipleBullet>(PerkType::MutipleBullet),
        PerkKindOf<Penetrate>(PerkType::Penetrate),
        PerkKindOf<KnockBack>(PerkType::KnockBack),
        PerkKindOf<Dobitan>(PerkType::Dobitan),
        PerkKindOf<Electric>(PerkType::Electric),
        PerkKindOf<Stun>(PerkType::Stun),
        PerkKindOf<DotDamage>(PerkType::DotDamage),
        PerkKindOf<InstantDeath>(PerkType::InstantDeath),
    };
    return kinds;
}

}  // namespace

// The span looks straight into the vector, so fetch a new one after a ScopedAddition is made or
// destroyed.
std::span<const PerkKind> PerkRegistry::All() { return Kinds(); }

std::size_t PerkRegistry::IndexOf(PerkType type) {
    const auto& kinds = Kinds();
    // For a type without a row find_if gives end(), and the difference becomes the size.
    return static_cast<std::size_t>(
        std::find_if(kinds.begin(), kinds.end(), [type](const PerkKind& k) { return k.type == type; }) -
        kinds.begin());
}

PerkRegistry::ScopedAddition::ScopedAddition(PerkKind kind) : type(kind.type), name(kind.type, kind.name) {
    Kinds().push_back(kind);
}

PerkRegistry::ScopedAddition::~ScopedAddition() {
    auto& kinds = Kinds();
    // Rows are matched by type alone, so an added kind needs a type that no other row has.
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [this](const PerkKind& k) { return k.type == type; }),
                kinds.end());
}

}  // namespace Game::Ingame::Perk
