#pragma once
// The progression state: currencies, the wave reached, stat and perk levels,
// the sound switch, and the steps that hand it to the in-game side.
#include <utility>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Player/PlayerStatLevel.h"

namespace Game::OutGame {

class OutGameVariables {
public:
    // Sets the state from a loaded save (the offline reward already in `coin`)
    // and applies it: sound switch, the five stats, every perk held.
    // `types` and `levels` are parallel lists.
    void Load(bool sound, double coin, int gem, const Ingame::Player::PlayerStatLevel& stat,
              const std::vector<Data::PerkType>& types, const std::vector<int>& levels, int wave,
              int clearedWave);

    void ChangeSound(bool isOn);
    // A bought stat level: one level up, applied to the player.
    void StatLevelUp(Data::StatType type);
    void StatLevelUp(Data::StatType type, int level);
    // A bought perk level: one level up, applied through the perk manager.
    void ApplyPerk(Data::PerkType type);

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

private:
    void LoadApply();
    void ApplyStat(Data::StatType type);
    // A level bought is written at once: the coins or gems it cost were saved
    // already, and a crash before the next save must not keep one without the other.
    void SaveChange();
};

}  // namespace Game::OutGame
