#pragma once
// The save-data file's record: everything of the progression state that
// outlives a run.
#include <string>
#include <utility>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Ingame/Player/PlayerStatLevel.h"
#include "host/system/DateTime.h"

namespace Game::OutGame {
class OutGameVariables;
}

namespace Game::OutGame::Save {

struct SaveData {
    // What a first start hands the player.
    static constexpr double kStartCoin = 1000.0;
    static constexpr int kStartGem = 1;
    // Waves and levels only ever count up by one, so a count near the 32-bit
    // limit would overflow on its next step. No game gets anywhere near this
    // (a wave lasts about a minute); only an edited or damaged file does.
    static constexpr int kMaxCount = 1'000'000'000;

    bool SoundOn = true;
    double Coin = 0.0;
    int Gem = 0;
    int WaveNum = 0;
    int ClearedWave = 0;
    Ingame::Player::PlayerStatLevel Stat;
    // Parallel lists: Levels[i] is the level of Types[i].
    std::vector<Data::PerkType> Types;
    std::vector<int> Levels;
    // Local time of filling; never written, the save-time file carries the moment.
    host::DateTime::Civil SaveTime;

    // Fills the record from the progression state.
    void Init(const OutGameVariables& vars, host::DateTime::Civil localNow);
    // The starting values, with every perk the table offers from the start at level 0.
    void MakeNewSave(const std::vector<Data::PerkType>& unlockedPerks, host::DateTime::Civil localNow);

    // One line, no white space, keys in field order.
    std::string ToJson() const;
    // False with `error` naming the key at fault; `out` is only replaced on success.
    static bool FromJson(const std::string& text, SaveData& out, std::string& error);
    // Values no running game writes (negative amounts, waves or levels, or
    // waves and levels beyond kMaxCount, a perk listed twice) are put back
    // into range, the later entry of a perk kept; returns one
    // line per field that had to be changed.
    std::vector<std::string> RepairValues();

private:
    void DictToList(const std::vector<std::pair<Data::PerkType, int>>& perks);
};

}  // namespace Game::OutGame::Save
