#include "game/Ingame/Perk/PerkManager.h"

#include "game/Core/DataManager.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

void PerkManager::Init() {
    DataManager* data = Util::GetReference::DataManager();
    unlockedPerkList = data->GetUnlockedPerks();
    lockedPerkList = data->GetLockedPerks();
}

}  // namespace Game::Ingame::Perk
