#pragma once
// The instant-kill perk: a percent chance per contact that an ordinary enemy dies at once. It writes the gun's options at every
// enemy hit, so the options reach the gun at the first hit after the perk was
// applied and come back on a new gun at its first hit.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class InstantDeath : public host::ComponentOf<InstantDeath, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "InstantDeath";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::InstantDeath; }

private:
    int instKillChance() const { return CurrentVariable(); }
    void EnableInstKill();
};

}  // namespace Game::Ingame::Perk
