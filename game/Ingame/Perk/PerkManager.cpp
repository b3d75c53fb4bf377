#include "game/Ingame/Perk/PerkManager.h"

#include "game/Core/DataManager.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

void PerkManager::Init() {
    DataManager* data = Util::GetReference::DataManager();
    unlockedPerkList = data->GetUnlockedPerks();
    lockedPerkList = data->GetLockedPerks();
}

void PerkManager::ApplyPerk(Data::PerkType type, int level) {
    for (auto& [t, l] : appliedLevels)
        if (t == type) {
            l = level;
            return;
        }
    appliedLevels.emplace_back(type, level);
}

int PerkManager::AppliedLevelOf(Data::PerkType type) const {
    for (const auto& [t, l] : appliedLevels)
        if (t == type) return l;
    return 0;
}

}  // namespace Game::Ingame::Perk
