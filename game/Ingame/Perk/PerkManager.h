#pragma once
// Which perks are offered in the shop and which wait to be unlocked.
#include <utility>
#include <vector>

#include "game/Data/Enums.h"
#include "host/Component.h"

namespace Game::Ingame::Perk {

class PerkManager : public host::ComponentOf<PerkManager> {
public:
    static constexpr std::string_view kTypeName = "PerkManager";

    void Init();
    // Puts a held perk level into force. For now it only keeps the level: the
    // perk behaviours, once they exist, are applied from here.
    void ApplyPerk(Data::PerkType type, int level);
    // The level last put into force; 0 for a perk never applied.
    int AppliedLevelOf(Data::PerkType type) const;
    std::vector<Data::PerkType>& UnlockedPerkList() { return unlockedPerkList; }
    std::vector<Data::PerkType>& LockedPerkList() { return lockedPerkList; }

private:
    std::vector<Data::PerkType> unlockedPerkList;
    std::vector<Data::PerkType> lockedPerkList;
    std::vector<std::pair<Data::PerkType, int>> appliedLevels;
};

}  // namespace Game::Ingame::Perk
