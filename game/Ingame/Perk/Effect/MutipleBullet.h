#pragma once
// The multiple-bullet perk: the gun becomes the shotgun, whose shot is a fan
// of as many pellets as the perk's variable. Every level bought makes a fresh
// shotgun.
#include <string>

#include "game/Ingame/Perk/PerkBase.h"

namespace Game::Ingame::Perk {

class MutipleBullet : public host::ComponentOf<MutipleBullet, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "MutipleBullet";

    void PerkEffect() override;
    std::string PerkDescription(int level) const override;
    Data::PerkType Type() const override { return Data::PerkType::MutipleBullet; }

private:
    // The shotgun reads the same variable itself at every shot.
    int bulletCount() const { return CurrentVariable(); }
};

}  // namespace Game::Ingame::Perk
