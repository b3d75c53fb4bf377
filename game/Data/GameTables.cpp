/*
 * Loads the balance tables from the content folder, then checks the rules that tie one table to
 * another. Each file is attempted even after an earlier one failed, so a single run gathers the
 * problems of them all in `errors`. The cross-file checks come last and run only when the tables
 * they judge by have loaded. The tables are returned either way, so callers must look at `errors`.
 */
#include "game/Data/GameTables.h"

#include <filesystem>

#include "game/Data/StatRegistry.h"
#include "game/Data/TableJson.h"

namespace Game::Data {
namespace {

// Normalised as text, without touching the disk, and written with forward slashes so messages name
// files the same way on each platform: "content/." and "tables/guns.json" give
// "content/tables/guns.json".
std::string PathIn(const std::string& contentDir, const std::string& relative) {
    return (std::filesystem::path(contentDir) / relative).lexically_normal().generic_string();
}

bool HasEnemy(const EnemyTable& enemies, EnemyType type) {
    for (const EnemyData& d : enemies.enemyDatas)
        if (d.Type == type) return true;
    return false;
}

void CheckEnemiesOf(const std::vector<WaveData>& waves, const std::string& wavesFile,
                    const EnemyTable& enemies, const std::string& enemiesFile,
                    std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < waves.size(); ++i)
        for (std::size_t k = 0; k < waves[i].enemyWave.size(); ++k) {
            const EnemyType type = waves[i].enemyWave[k].Type;
            // None stands for no enemy, so it needs no row and is not reported.
            if (type == EnemyType::None || HasEnemy(enemies, type)) continue;
            errors.push_back(wavesFile + ": waveDatas[" + std::to_string(i) + "].enemyWave[" +
                             std::to_string(k) + "].Type: '" + NameOf(type) + "' has no row in " +
                             enemiesFile);
        }
}

}  // namespace

// An unregistered type gives an empty string.
std::string GameTables::StatFileOf(StatType type) {
    const StatKind* kind = StatRegistry::Find(type);
    return kind ? std::string(kind->tableFile) : std::string();
}

GameTables LoadGameTables(const std::string& contentDir, std::vector<std::string>& errors) {
    GameTables t;
    const std::string guns = PathIn(contentDir, "tables/guns.json");
    const std::string enemies = PathIn(contentDir, "tables/enemies.json");
    const std::string waves = PathIn(contentDir, "tables/waves.json");
    const std::string bosses = PathIn(contentDir, "tables/bosses.json");
    const std::string perks = PathIn(contentDir, "tables/perks.json");

    const bool gunsOk = TableJson::Load(guns, t.gunTable, errors);
    TableJson::Load(PathIn(contentDir, "tables/bullets.json"), t.bulletTable, errors);
    const bool enemiesOk = TableJson::Load(enemies, t.enemyTable, errors);
    TableJson::Load(waves, t.waveTable, errors);
    TableJson::Load(bosses, t.bossTable, errors);
    const bool perksOk = TableJson::Load(perks, t.perkTable, errors);
    for (const auto& entry : EnumEntries(StatType{})) {
        const std::string file = PathIn(contentDir, GameTables::StatFileOf(entry.value));
        StatTable stat;
        // The type is compared only after a successful load; a file that failed could otherwise be
        // blamed for a default type as well.
        if (TableJson::Load(file, stat, errors) && stat.type != entry.value)
            errors.push_back(file + ": type: must be '" + std::string(entry.name) + "' in this file");
        // Added even when loading failed, so the list stays in step with EnumEntries, position for
        // position.
        t.statTables.push_back(std::move(stat));
    }
    TableJson::Load(PathIn(contentDir, "tables/sounds.json"), t.soundTable, errors);
    TableJson::Load(PathIn(contentDir, "tables/exp.json"), t.expTable, errors);

    // A broken enemy file would make every spawn line look wrong; its own
    // errors say enough.
    if (enemiesOk) {
        CheckEnemiesOf(t.waveTable.waveDatas, waves, t.enemyTable, enemies, errors);
        CheckEnemiesOf(t.bossTable.waveDatas, bosses, t.enemyTable, enemies, errors);
    }
    // With either file broken, a missing row may just be one that was not read, so the pair is
    // judged only when both loaded.
    if (gunsOk && perksOk) {
        bool offersShotgunPerk = false, hasShotgun = false;
        for (const PerkData& p : t.perkTable.perkDatas)
            if (p.type == PerkType::MutipleBullet) offersShotgunPerk = true;
        for (const GunData& g : t.gunTable.gunData)
            if (g.Type == GunType::ShotGun) hasShotgun = true;
        if (offersShotgunPerk && !hasShotgun)
            errors.push_back(guns + ": gunData: needs a ShotGun row, since " + perks +
                             " has the MutipleBullet perk");
    }
    return t;
}

}  // namespace Game::Data
