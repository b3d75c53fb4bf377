#pragma once
// The progression state: currencies, the wave reached, stat and perk levels,
// the sound switch.
#include <utility>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Player/PlayerStatLevel.h"

namespace Game::OutGame {

class OutGameVariables {
public:
    // The level of a perk; 0 while it has not been taken.
    int FindLevelOfPerk(Data::PerkType type) const;
    void SetPerkLevel(Data::PerkType type, int level);

    bool SoundOn = true;
    double Coin = 0.0;
    int Gem = 0;
    int WaveNum = 0;
    int ClearedWave = 0;
    Ingame::Player::PlayerStatLevel Stat;
    // In insertion order, which is the order perks are applied and saved in.
    std::vector<std::pair<Data::PerkType, int>> CurrentPerks;
};

}  // namespace Game::OutGame
