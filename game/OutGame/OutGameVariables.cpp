/*
 * Holds the player's progress and pushes it into the running game. Load fills the fields from a
 * save and then applies sound, stats and perks in one pass, without saving. Later changes update
 * the stored level first, apply it to the player or perk manager, and then save. Where an in-game
 * manager is absent, its step is skipped and the stored state still changes.
 */
#include "game/OutGame/OutGameVariables.h"

#include <algorithm>
#include <utility>

#include "game/Core/DataManager.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/GetReference.h"

namespace Game::OutGame {

using Data::PerkType;
using Data::StatType;
using Util::GetReference;

void OutGameVariables::Load(bool sound, double coin, int gem, const Ingame::Player::PlayerStatLevel& stat,
                            const std::vector<PerkType>& types, const std::vector<int>& levels, int wave,
                            int clearedWave) {
    SoundOn = sound;
    Coin = coin;
    Gem = gem;
    WaveNum = wave;
    ClearedWave = clearedWave;
    Stat = stat;

    // Every perk type is first listed at level 0, so the loaded levels overwrite entries in place
    // and the order stays that of EnumEntries, whatever order the save used. If a type appears
    // twice, the later level wins.
    CurrentPerks.clear();
    for (const auto& entry : Data::EnumEntries(PerkType{})) CurrentPerks.emplace_back(entry.value, 0);
    // Lists of unequal length are refused by the load; only pairs count here.
    const size_t n = std::min(types.size(), levels.size());
    for (size_t i = 0; i < n; ++i) SetPerkLevel(types[i], levels[i]);

    // Has to come last, since it reads the fields set above.
    LoadApply();
}

void OutGameVariables::LoadApply() {
    if (auto* sound = GetReference::SoundManager()) sound->SetSoundOnOff(SoundOn);
    for (const auto& entry : Data::EnumEntries(StatType{})) ApplyStat(entry.value);
    if (auto* perks = GetReference::PerkManager())
        for (const auto& [type, level] : CurrentPerks)
            if (level != 0) perks->ApplyPerk(type, level);
}

void OutGameVariables::ApplyStat(StatType type) {
    auto* data = GetReference::DataManager();
    auto* player = GetReference::PlayerManager();
    if (!data || !player) return;
    // as_const picks the LevelOf overload that returns the level itself; the other returns a
    // pointer.
    player->SetStat(type, data->GetStatOf(type, std::as_const(Stat).LevelOf(type)));
}

void OutGameVariables::ChangeSound(bool isOn) {
    SoundOn = isOn;
    if (auto* sound = GetReference::SoundManager()) sound->SetSoundOnOff(SoundOn);
    SaveChange();
}

void OutGameVariables::StatLevelUp(StatType type) {
    // The level rises before ApplyStat, which looks up the stat's value by the stored level.
    Stat.LevelUp(type);
    ApplyStat(type);
    SaveChange();
}

void OutGameVariables::StatLevelUp(StatType type, int level) {
    Stat.LevelUp(type, level);
    ApplyStat(type);
    SaveChange();
}

void OutGameVariables::ApplyPerk(PerkType type) {
    // A perk not yet taken reads as 0, so its first purchase applies level 1; one at 2 goes to 3.
    const int level = FindLevelOfPerk(type) + 1;
    SetPerkLevel(type, level);
    if (auto* perks = GetReference::PerkManager()) perks->ApplyPerk(type, level);
    SaveChange();
}

int OutGameVariables::FindLevelOfPerk(PerkType type) const {
    for (auto& [t, level] : CurrentPerks)
        if (t == type) return level;
    return 0;
}

void OutGameVariables::SetPerkLevel(PerkType type, int level) {
    for (auto& [t, l] : CurrentPerks)
        if (t == type) {
            l = level;
            return;
        }
    // A type not listed yet goes to the end, leaving the order of the others unchanged.
    CurrentPerks.emplace_back(type, level);
}

void OutGameVariables::SaveChange() {
    auto* root = GetReference::OutGameManager();
    // Without a root or its save manager, the change stays in memory only.
    if (root && root->SaveManager()) root->SaveManager()->Save();
}

}  // namespace Game::OutGame
