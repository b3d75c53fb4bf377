#pragma once
// The bleeding perk: hit enemies bleed for three ticks. It writes the gun's options when it is
// applied, and again on a gun that replaces the old one.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class DotDamage : public host::ComponentOf<DotDamage, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "DotDamage";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::DotDamage; }
    void OnGunReplaced(Gun::GunBase& gun) override;

private:
    int bleedingDamageRatio() const { return CurrentVariable(); }
    void WriteOptions(Gun::GunBase& gun) const;
};

}  // namespace Game::Ingame::Perk
