#pragma once
// The piercing perk: bullets pass through further enemies. It writes the gun's options at every
// enemy hit, so the options reach the gun at the first hit after the perk was
// applied and come back on a new gun at its first hit.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class Penetrate : public host::ComponentOf<Penetrate, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "Penetrate";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::Penetrate; }

private:
    int penetrateCount() const { return CurrentVariable(); }
    void SetPenetrate();
};

}  // namespace Game::Ingame::Perk
