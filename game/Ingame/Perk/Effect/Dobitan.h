#pragma once
// The ricochet perk: bullets bounce on to the nearest other enemy. It writes the gun's options at every
// enemy hit, so the options reach the gun at the first hit after the perk was
// applied and come back on a new gun at its first hit.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class Dobitan : public host::ComponentOf<Dobitan, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "Dobitan";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::Dobitan; }

private:
    int dobiCount() const { return CurrentVariable(); }
    void EnableRicochet();
};

}  // namespace Game::Ingame::Perk
