#pragma once
// The stun perk: a percent chance per contact of a short stun. It writes the gun's options when it is
// applied, and again on a gun that replaces the old one.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class Stun : public host::ComponentOf<Stun, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "Stun";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::Stun; }
    void OnGunReplaced(Gun::GunBase& gun) override;

private:
    int stunChance() const { return CurrentVariable(); }
    void WriteOptions(Gun::GunBase& gun) const;
};

}  // namespace Game::Ingame::Perk
