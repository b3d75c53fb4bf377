#pragma once
// The knock-back perk: hit enemies are pushed back. It writes the gun's options at every
// enemy hit, so the options reach the gun at the first hit after the perk was
// applied and come back on a new gun at its first hit.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class KnockBack : public host::ComponentOf<KnockBack, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "KnockBack";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::KnockBack; }
    // The text shows the variable times 10.
    static std::string ShowTimesTen(int variable);

private:
    int knockBackDistance() const { return CurrentVariable(); }
    void SetKnockBack();
};

}  // namespace Game::Ingame::Perk
