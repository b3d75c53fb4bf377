#pragma once
// The names of the perk types, read by the tables ("type": "Stun"), the save's
// messages and the state report. The shipped perks are listed here; a perk
// added by a test's registration (Ingame::Perk::PerkRegistry) joins for as
// long as it is registered.
#include <span>
#include <string_view>

#include "game/Data/Enums.h"

namespace Game::Data {

class PerkNames {
public:
    // None first, then every perk in ascending value order, added ones last.
    static std::span<const EnumEntry<PerkType>> Entries();

    class ScopedAddition {
    public:
        ScopedAddition(PerkType type, std::string_view name);
        ~ScopedAddition();
        ScopedAddition(const ScopedAddition&) = delete;
        ScopedAddition& operator=(const ScopedAddition&) = delete;

    private:
        PerkType type;
    };
};

}  // namespace Game::Data
