/*
 * Answers the game's questions about its authored tables: guns, bullets, enemies, waves, perks and
 * stats. LoadFields connects the tables from the scene's GameContent service, and every query
 * reads through that shared pointer, falling back to null, zero, an empty value or another neutral
 * result while it is unset. Queries that take no level or wave fetch the player's current one and
 * pass it to the overload that does the arithmetic. Rows are found by type, then indexed by level
 * or wave; past the end of a list the answer is held, extrapolated or refused, depending on the
 * query.
 */
#include "game/Core/DataManager.h"

#include "game/Core/GameContent.h"
#include "game/Data/StatRegistry.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/Amount.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/system/Log.h"
#include "host/system/NumberText.h"

namespace Game {
namespace {

using namespace Game::Data;

// Two getters return a const reference, so without tables they need an empty list that outlives
// the call; a temporary would dangle.
const std::vector<WaveData> kNoWaves;
const std::vector<StatTable> kNoStats;

// Linear search in table order: with duplicate keys the first row wins. The result points into the
// given vector, so it holds only as long as that vector is neither changed nor destroyed.
template <class Row, class Key, class KeyOf>
const Row* FirstWith(const std::vector<Row>& rows, Key key, KeyOf keyOf) {
    for (const Row& row : rows)
        if (keyOf(row) == key) return &row;
    return nullptr;
}

// Levels below the first read the first row rather than outside the list.
std::size_t RowOfLevel(int level) {
    // Levels count from 1 and rows from 0, so level 5 reads index 4. There is no upper bound here;
    // callers check the level against the row count first.
    return level <= 1 ? 0 : static_cast<std::size_t>(level - 1);
}

// Fixed-point text with a point as separator whatever the locale.
std::string Fixed(float value, int decimals) {
    return host::NumberText::Fixed(static_cast<double>(value), decimals);
}

// Truncation toward zero into the 32-bit range; values outside it (never
// authored) saturate instead of being undefined.
std::int32_t TruncateToInt(float value) {
    // NaN has to be caught first: both range comparisons below are false for it, and it would
    // reach the cast, which is undefined for NaN.
    if (std::isnan(value)) return 0;
    // Both 32-bit limits are exact in double but INT32_MAX is not in float, hence the widening
    // before comparing. 2.9 gives 2 and -2.9 gives -2.
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (t >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<std::int32_t>(t);
}

}  // namespace

void DataManager::LoadFields(host::FieldReader&) {
    auto* content = GetScene().TryService<GameContent>();
    // Without the service the manager stays unconnected and its lookups give their fallback
    // results instead of failing.
    if (!content) return;
    SetTables(&content->Tables());
    // The coin reward is not a column of the enemy table; it is read from the EnemyBase on the
    // row's template. A template without one pays 0. GetWaveCoin goes through this callback and
    // counts 0 per enemy while it is unset.
    enemyCoin = [](const Data::EnemyData& row) {
        auto* enemy = row.EnemyTemplate.Prototype<Ingame::Enemy::EnemyBase>();
        return enemy ? enemy->CoinDead() : 0;
    };
}

void DataManager::Init() { Init(GetScene().GetLog()); }

// Level 0 stands for a perk not owned, and is also the answer while the player's variables do not
// exist.
static int CurrentPerkLevel(Data::PerkType type) {
    auto* v = Util::GetReference::OutGameVariables();
    return v ? v->FindLevelOfPerk(type) : 0;
}

double DataManager::GetCurrentGoldMulti() const {
    auto* v = Util::GetReference::OutGameVariables();
    return GetCurrentGoldMulti(v ? v->WaveNum : 0);
}

int DataManager::FindPerkCostOf(Data::PerkType type) const {
    return FindPerkCostAtLevel(type, CurrentPerkLevel(type));
}

bool DataManager::IsPerkLevelMax(Data::PerkType type) const { return IsPerkLevelMaxAt(type, CurrentPerkLevel(type)); }

int DataManager::FindCurrentPerkVariableOf(Data::PerkType type) const {
    return FindCurrentPerkVariableAtLevel(type, CurrentPerkLevel(type));
}

float DataManager::GetCoinOfStat(Data::StatType type) const {
    return GetCoinOfStat(type, Util::GetReference::GetPlayerLevelOf(type));
}

bool DataManager::CheckStatMaxLevel(Data::StatType type) const {
    return CheckStatMaxLevelAt(type, Util::GetReference::GetPlayerLevelOf(type));
}

// Only logs. The tables are connected in LoadFields, so no query depends on this having run.
void DataManager::Init(host::Log& log) {
    log.Write("Init Data Manager");
}

// --- plain lookups ---

const host::TemplateRef* DataManager::FindGunOf(GunType type) const {
    if (!tables_) return nullptr;
    const GunData* row = FirstWith(tables_->gunTable.gunData, type, [](const GunData& d) { return d.Type; });
    return row ? &row->Gun : nullptr;
}

const host::TemplateRef* DataManager::FindBulletOf(BulletType type) const {
    if (!tables_) return nullptr;
    const BulletData* row =
        FirstWith(tables_->bulletTable.bulletData, type, [](const BulletData& d) { return d.Type; });
    return row ? &row->Bullet : nullptr;
}

const EnemyData* DataManager::FindEnemyDataOf(EnemyType type) const {
    if (!tables_) return nullptr;
    return FirstWith(tables_->enemyTable.enemyDatas, type, [](const EnemyData& d) { return d.Type; });
}

const host::TemplateRef* DataManager::FindEnemyOf(EnemyType type) const {
    const EnemyData* row = FindEnemyDataOf(type);
    return row ? &row->EnemyTemplate : nullptr;
}

const PerkData* DataManager::FindPerkOf(PerkType type) const {
    if (!tables_) return nullptr;
    return FirstWith(tables_->perkTable.perkDatas, type, [](const PerkData& d) { return d.type; });
}

const StatTable* DataManager::FindStatTableOf(StatType type) const {
    if (!tables_) return nullptr;
    return FirstWith(tables_->statTables, type, [](const StatTable& t) { return t.type; });
}

std::string DataManager::GetNameOf(PerkType type) const {
    const PerkData* perk = FindPerkOf(type);
    return perk ? perk->perkName : std::string();
}

std::string DataManager::GetLockedTextOf(PerkType type) const {
    const PerkData* perk = FindPerkOf(type);
    return perk ? perk->lockedText : std::string();
}

std::string DataManager::FindPerkSpriteOf(PerkType type) const {
    const PerkData* perk = FindPerkOf(type);
    return perk ? perk->perkSprite : std::string();
}

// Takes the Level written in the last row, while IsPerkLevelMaxAt counts rows. The two agree only
// as long as rows are numbered 1, 2, 3 and so on without gaps.
int DataManager::FindMaxLevelOf(PerkType type) const {
    const PerkData* perk = FindPerkOf(type);
    return perk && !perk->perkLevels.empty() ? perk->perkLevels.back().Level : 0;
}

std::string DataManager::GetNameOf(StatType type) const {
    const StatTable* table = FindStatTableOf(type);
    return table ? table->statName : std::string();
}

std::string DataManager::GetSpriteOfStat(StatType type) const {
    const StatTable* table = FindStatTableOf(type);
    return table ? table->statUI : std::string();
}

int DataManager::FindMaxLevelOf(StatType type) const {
    const StatTable* table = FindStatTableOf(type);
    return table && !table->statDatas.empty() ? table->statDatas.back().level : 0;
}

const std::vector<WaveData>& DataManager::GetWaveTable() const {
    return tables_ ? tables_->waveTable.waveDatas : kNoWaves;
}

float DataManager::GetWaveEndHPMulti() const {
    // 1 is the neutral factor: a value multiplied by it stays as it was.
    return tables_ ? tables_->waveTable.endHPMultiplier : 1.f;
}

const std::vector<StatTable>& DataManager::GetStatTableOf() const {
    return tables_ ? tables_->statTables : kNoStats;
}

// --- waves ---

const WaveData* DataManager::GetBossWaveOf(int wavenum) const {
    if (!tables_ || tables_->bossTable.waveDatas.empty()) return nullptr;
    const auto& bosses = tables_->bossTable.waveDatas;
    // One boss row per ten waves: wave 25 gives k = 2 and reads index 1. Waves below 10 share the
    // first row with waves 10 to 19, and waves past the list repeat the last row.
    const int k = wavenum / 10;
    if (k > static_cast<int>(bosses.size())) return &bosses.back();
    return &bosses[k >= 1 ? static_cast<std::size_t>(k - 1) : 0];
}

double DataManager::GetCurrentGoldMulti(int waveNum) const {
    const auto& waves = GetWaveTable();
    // This check also covers missing tables, since GetWaveTable then returns the empty list; that
    // is why tables_ can be dereferenced below without a test of its own.
    if (waves.empty()) return 0.0;
    const int n = static_cast<int>(waves.size());
    // Wave numbers index the list from 0, unlike levels, and negative ones read the first row.
    if (waveNum < n)
        return static_cast<double>(waves[waveNum < 0 ? 0 : static_cast<std::size_t>(waveNum)].goldMultiplier);
    // Single precision throughout, widened only at the end.
    const float end = tables_->waveTable.endGoldMultiplier;
    // The exponent counts steps past the last row: with 100 rows, wave 100 multiplies the last
    // multiplier by the end factor once and wave 102 three times.
    const float grown = waves.back().goldMultiplier * std::pow(end, static_cast<float>(waveNum - n + 1));
    if (std::isfinite(grown)) return static_cast<double>(grown);
    // Past the float range the growth goes on in double, then saturates: an
    // infinite multiplier would make every amount it touches infinite or NaN.
    return Util::Amount::Product(waves.back().goldMultiplier,
                                 std::pow(static_cast<double>(end), static_cast<double>(waveNum - n + 1)));
}

double DataManager::GetWaveCoin(int wave) const {
    const auto& waves = GetWaveTable();
    if (waves.empty()) return 0.0;
    const int n = static_cast<int>(waves.size());
    // Waves past the list reuse the enemies of the last one. Only the wave table is summed; boss
    // rows add nothing here.
    const WaveData& record = wave < n ? waves[wave < 0 ? 0 : static_cast<std::size_t>(wave)] : waves.back();
    double sum = 0.0;
    for (const EnemySpawnData& line : record.enemyWave) {
        const EnemyData* enemy = FindEnemyDataOf(line.Type);
        const int coin = enemy && enemyCoin ? enemyCoin(*enemy) : 0;
        // A 32-bit product, wrapping like the integer arithmetic it stands for.
        const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(coin) * line.Number);
        // Two lines of 10 enemies at 2 coins and 3 enemies at 5 coins sum to 35; with a gold
        // multiplier of 1.5 the wave is worth 52.5.
        sum += static_cast<double>(product);
    }
    // The factor follows `wave` itself, so beyond the list it keeps growing.
    return Util::Amount::Product(sum, GetCurrentGoldMulti(wave));
}

// --- perks ---

std::vector<PerkType> DataManager::GetUnlockedPerks() const {
    // Splits by the authored isUnlocked flag, not by what the player has gained since.
    // GetLockedPerks returns the complement, and both keep table order.
    std::vector<PerkType> out;
    if (tables_)
        for (const PerkData& p : tables_->perkTable.perkDatas)
            if (p.isUnlocked) out.push_back(p.type);
    return out;
}

std::vector<PerkType> DataManager::GetLockedPerks() const {
    std::vector<PerkType> out;
    if (tables_)
        for (const PerkData& p : tables_->perkTable.perkDatas)
            if (!p.isUnlocked) out.push_back(p.type);
    return out;
}

std::string DataManager::FindPerkTextOf(PerkType type, int level) const {
    const PerkData* perk = FindPerkOf(type);
    // A level equal to the row count is still valid because levels count from 1, and level 0 is
    // passed on to the script as well.
    if (!perk || level < 0 || static_cast<int>(perk->perkLevels.size()) < level) return {};
    const Ingame::Perk::PerkBase* script = perk->perkScript;
    // The row's own script comes first; the perk manager is asked only when the row has none. With
    // neither, the text is empty.
    if (!script)
        if (const auto* perks = Util::GetReference::PerkManager()) script = perks->ScriptOf(*perk);
    return script ? script->PerkDescription(level) : std::string();
}

int DataManager::FindPerkCostAtLevel(PerkType type, int currentLevel) const {
    const PerkData* perk = FindPerkOf(type);
    // 0 is returned both for an unknown perk and at the last level, so it does not mean a free
    // upgrade; IsPerkLevelMax tells whether there is anything left to buy.
    if (!perk || currentLevel >= static_cast<int>(perk->perkLevels.size())) return 0;
    // The current level used as an index lands on the next level's row: at level 2, index 2 is the
    // third row, the price of reaching level 3.
    return perk->perkLevels[currentLevel < 0 ? 0 : static_cast<std::size_t>(currentLevel)].GemNeed;
}

int DataManager::FindPerkCostOf(PerkType type, int level) const {
    const PerkData* perk = FindPerkOf(type);
    if (!perk || level < 0 || level >= static_cast<int>(perk->perkLevels.size())) return 0;
    return perk->perkLevels[static_cast<std::size_t>(level)].GemNeed;
}

bool DataManager::IsPerkLevelMaxAt(PerkType type, int currentLevel) const {
    const PerkData* perk = FindPerkOf(type);
    // An unknown perk counts as maxed, so it is not offered for upgrade. CheckStatMaxLevelAt
    // answers the other way round for an unknown stat.
    return !perk || currentLevel >= static_cast<int>(perk->perkLevels.size());
}

int DataManager::FindCurrentPerkVariableAtLevel(PerkType type, int currentLevel) const {
    const PerkData* perk = FindPerkOf(type);
    if (!perk || currentLevel <= 0 || perk->perkLevels.empty()) return 0;
    // A saved level beyond the list (never authored) keeps the strongest level.
    const std::size_t row = std::min(static_cast<std::size_t>(currentLevel), perk->perkLevels.size()) - 1;
    return perk->perkLevels[row].Variable;
}

int DataManager::FindCurrentPerkVariableOf(PerkType type, int level) const {
    // Unlike FindCurrentPerkVariableAtLevel, which clamps, this overload answers -1 for an unknown
    // perk or a level past the list. Level 0 and below give 0 before the perk is even looked up.
    if (level <= 0) return 0;
    const PerkData* perk = FindPerkOf(type);
    if (!perk || static_cast<int>(perk->perkLevels.size()) < level) return -1;
    return perk->perkLevels[static_cast<std::size_t>(level - 1)].Variable;
}

// --- stats ---

float DataManager::GetStatOf(StatType type, int level) const {
    const StatTable* table = FindStatTableOf(type);
    if (!table || table->statDatas.empty()) return 0.f;
    const auto& rows = table->statDatas;
    const int n = static_cast<int>(rows.size());
    if (level < n) return rows[RowOfLevel(level)].Stat;
    // A stat with an end stays at its last row however high the level; one without grows by
    // statAdd per level.
    if (table->hasEnd) return rows.back().Stat;
    return rows.back().Stat + table->statAdd * static_cast<float>(level - n + 1);
}

float DataManager::GetCoinOfStat(StatType type, int level) const {
    const StatTable* table = FindStatTableOf(type);
    if (!table || table->statDatas.empty()) return 0.f;
    const auto& rows = table->statDatas;
    const int n = static_cast<int>(rows.size());
    if (level < n) return rows[RowOfLevel(level)].NeedGold;
    if (table->hasEnd) return rows.back().NeedGold;
    // Cost grows geometrically where the stat itself grows linearly: with 10 rows, level 12
    // multiplies the last NeedGold by goldMultiplier three times.
    return rows.back().NeedGold * std::pow(table->goldMultiplier, static_cast<float>(level - n + 1));
}

std::string DataManager::GetStatTextOf(StatType type, int level) const {
    const StatTable* table = FindStatTableOf(type);
    if (!table || table->statDatas.empty()) return {};
    const int n = static_cast<int>(table->statDatas.size());
    if (level >= n) return "MAX";
    const float v = table->statDatas[RowOfLevel(level)].Stat;
    const Data::StatKind* kind = Data::StatRegistry::Find(type);
    if (!kind) return {};
    // Stats shown without decimals are cut, not rounded: 12.9 reads as 12 followed by the suffix.
    if (kind->textDecimals == 0) return std::to_string(TruncateToInt(v)) + std::string(kind->textSuffix);
    return Fixed(v, kind->textDecimals) + std::string(kind->textSuffix);
}

bool DataManager::CheckStatMaxLevelAt(StatType type, int currentLevel) const {
    const StatTable* table = FindStatTableOf(type);
    // Stats without an end can be raised without limit, so they are never at their maximum.
    if (!table || !table->hasEnd) return false;
    return currentLevel >= static_cast<int>(table->statDatas.size());
}

}  // namespace Game
