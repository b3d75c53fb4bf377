#include "game/OutGame/OutGameVariables.h"

namespace Game::OutGame {

int OutGameVariables::FindLevelOfPerk(Data::PerkType type) const {
    for (auto& [t, level] : CurrentPerks)
        if (t == type) return level;
    return 0;
}

void OutGameVariables::SetPerkLevel(Data::PerkType type, int level) {
    for (auto& [t, l] : CurrentPerks)
        if (t == type) {
            l = level;
            return;
        }
    CurrentPerks.emplace_back(type, level);
}

}  // namespace Game::OutGame
