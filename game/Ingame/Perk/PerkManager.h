#pragma once
// Which perks are offered in the shop and which wait to be unlocked.
#include <vector>

#include "game/Data/Enums.h"
#include "host/Component.h"

namespace Game::Ingame::Perk {

class PerkManager : public host::ComponentOf<PerkManager> {
public:
    static constexpr std::string_view kTypeName = "PerkManager";

    void Init();
    std::vector<Data::PerkType>& UnlockedPerkList() { return unlockedPerkList; }
    std::vector<Data::PerkType>& LockedPerkList() { return lockedPerkList; }

private:
    std::vector<Data::PerkType> unlockedPerkList;
    std::vector<Data::PerkType> lockedPerkList;
};

}  // namespace Game::Ingame::Perk
