/*
 * Stores the bought levels in one vector ordered like StatRegistry and finds a level through the
 * registry's index.
 */
#include "game/Ingame/Player/PlayerStatLevel.h"

#include <cassert>

#include "game/Data/StatRegistry.h"

namespace Game::Ingame::Player {

using Data::StatRegistry;
using Data::StatType;

void PlayerStatLevel::Init() {
    MaxHealthLevel = kFirstLevel;
    levels.assign(StatRegistry::All().size(), kFirstLevel);
}

int* PlayerStatLevel::LevelOf(StatType type) {
    const std::size_t at = StatRegistry::IndexOf(type);
    const std::size_t count = StatRegistry::All().size();
    if (at >= count) return nullptr;  // 4 and every value outside 2..7
    // Added entries start at the first level and existing ones keep theirs. Growing can move the
    // storage, so don't hold on to a returned pointer.
    if (levels.size() < count) levels.resize(count, kFirstLevel);
    return &levels[at];
}

int PlayerStatLevel::LevelOf(StatType type) const {
    const std::size_t at = StatRegistry::IndexOf(type);
    if (at >= StatRegistry::All().size()) return 0;
    // A const record cannot grow, so it answers with the level that growing would have given.
    return at < levels.size() ? levels[at] : kFirstLevel;
}

int& PlayerStatLevel::Level(StatType type) {
    int* p = LevelOf(type);
    assert(p && "a registered stat");
    return p ? *p : scratch;
}

void PlayerStatLevel::LevelUp(StatType type) {
    if (int* p = LevelOf(type)) ++*p;
}

void PlayerStatLevel::LevelUp(StatType type, int level) {
    // Sets the level instead of adding to it: passing 3 at level 5 gives 3.
    if (int* p = LevelOf(type)) *p = level;
}

}  // namespace Game::Ingame::Player
