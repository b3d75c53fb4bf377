#pragma once
// Answers every question the game asks about the balance tables. It holds no
// state of its own beyond the tables it is pointed at and changes nothing.
//
// The lookups that read the player's progress take the progress value as an
// argument here (…AtLevel, …At); the owner wraps them with the current wave,
// perk level or stat level.
//
// Outside the authored limits (a key missing from its table, a level below
// the first) the game defines no answer; these return a harmless one instead
// of failing: a missing perk or stat behaves as one without rows, a missing
// template is null, and a level below 1 reads the first row.
#include <functional>
#include <string>
#include <vector>

#include "game/Data/GameTables.h"
#include "host/scene/Component.h"

namespace host {
class Log;
}

namespace Game {

class DataManager : public host::ComponentOf<DataManager> {
public:
    static constexpr std::string_view kTypeName = "DataManager";

    // The scene's copy reads the tables of the loaded content.
    void LoadFields(host::FieldReader& in) override;
    void SetTables(const Data::GameTables* tables) { tables_ = tables; }
    const Data::GameTables* Tables() const { return tables_; }

    // The coins an enemy row's template pays for a kill; the templates carry
    // the value, so the owner supplies it. Unset, every enemy pays 0.
    std::function<int(const Data::EnemyData&)> enemyCoin;

    void Init();
    void Init(host::Log& log);

    // --- the lookups that read the player's progress (wave, perk and stat levels) ---
    double GetCurrentGoldMulti() const;
    int FindPerkCostOf(Data::PerkType type) const;
    bool IsPerkLevelMax(Data::PerkType type) const;
    int FindCurrentPerkVariableOf(Data::PerkType type) const;
    float GetCoinOfStat(Data::StatType type) const;
    bool CheckStatMaxLevel(Data::StatType type) const;

    // --- plain lookups; the first row with the key wins ---
    const host::TemplateRef* FindGunOf(Data::GunType type) const;
    const host::TemplateRef* FindBulletOf(Data::BulletType type) const;
    const host::TemplateRef* FindEnemyOf(Data::EnemyType type) const;
    const Data::EnemyData* FindEnemyDataOf(Data::EnemyType type) const;
    const Data::PerkData* FindPerkOf(Data::PerkType type) const;
    const Data::StatTable* FindStatTableOf(Data::StatType type) const;
    std::string GetNameOf(Data::PerkType type) const;
    std::string GetLockedTextOf(Data::PerkType type) const;
    std::string FindPerkSpriteOf(Data::PerkType type) const;
    int FindMaxLevelOf(Data::PerkType type) const;
    std::string GetNameOf(Data::StatType type) const;
    std::string GetSpriteOfStat(Data::StatType type) const;
    int FindMaxLevelOf(Data::StatType type) const;
    const std::vector<Data::WaveData>& GetWaveTable() const;
    float GetWaveEndHPMulti() const;
    const std::vector<Data::StatTable>& GetStatTableOf() const;

    // --- waves ---
    // `wavenum` is the shown number of a boss wave (10, 20, ...). Null only
    // when the boss table is empty.
    const Data::WaveData* GetBossWaveOf(int wavenum) const;
    double GetCurrentGoldMulti(int waveNum) const;
    double GetWaveCoin(int wave) const;

    // --- perks ---
    std::vector<Data::PerkType> GetUnlockedPerks() const;
    std::vector<Data::PerkType> GetLockedPerks() const;
    // The perk object's own text for `level` (its PerkDescription); "" beyond
    // the perk's levels or when no perk object answers for it.
    std::string FindPerkTextOf(Data::PerkType type, int level) const;
    // Gems for the level after `currentLevel`; 0 once the perk is at its maximum.
    int FindPerkCostAtLevel(Data::PerkType type, int currentLevel) const;
    // GemNeed of row `level`; 0 when there is no such row.
    int FindPerkCostOf(Data::PerkType type, int level) const;
    bool IsPerkLevelMaxAt(Data::PerkType type, int currentLevel) const;
    // The parameter in force while `currentLevel` is held.
    int FindCurrentPerkVariableAtLevel(Data::PerkType type, int currentLevel) const;
    // The parameter of `level`: 0 for level 0, -1 beyond the perk's levels.
    int FindCurrentPerkVariableOf(Data::PerkType type, int level) const;

    // --- stats ---
    float GetStatOf(Data::StatType type, int level) const;
    float GetCoinOfStat(Data::StatType type, int level) const;
    std::string GetStatTextOf(Data::StatType type, int level) const;
    bool CheckStatMaxLevelAt(Data::StatType type, int currentLevel) const;

private:
    const Data::GameTables* tables_ = nullptr;
};

}  // namespace Game
