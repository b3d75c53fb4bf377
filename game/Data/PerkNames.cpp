/*
 * Keeps the single list of perk names behind PerkNames. Entries gives a view straight into it, and
 * a ScopedAddition appends one name for its lifetime. Adding or removing a name can invalidate
 * views taken earlier, so call Entries again afterwards.
 */
#include "game/Data/PerkNames.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace Game::Data {
namespace {

// Built on first use and only changed by a test's ScopedAddition.
std::vector<EnumEntry<PerkType>>& Names() {
    static std::vector<EnumEntry<PerkType>> names = {
        {"None", PerkType::None},
        {"MutipleBullet", PerkType::MutipleBullet},
        {"Penetrate", PerkType::Penetrate},
        {"KnockBack", PerkType::KnockBack},
        {"Dobitan", PerkType::Dobitan},
        {"Electric", PerkType::Electric},
        {"Stun", PerkType::Stun},
        {"DotDamage", PerkType::DotDamage},
        {"InstantDeath", PerkType::InstantDeath},
    };
    return names;
}

}  // namespace

std::span<const EnumEntry<PerkType>> PerkNames::Entries() { return Names(); }

PerkNames::ScopedAddition::ScopedAddition(PerkType added, std::string_view name) : type(added) {
    assert(std::none_of(Names().begin(), Names().end(), [&](const auto& e) { return e.value == added; }) &&
           "a perk is named once");
    // The entry holds only a view of the name, so its text must outlive the guard.
    Names().push_back({name, added});
}

// Removal goes by value, so guards need not end in reverse order.
PerkNames::ScopedAddition::~ScopedAddition() {
    auto& names = Names();
    names.erase(std::remove_if(names.begin(), names.end(), [this](const auto& e) { return e.value == type; }),
                names.end());
}

}  // namespace Game::Data
