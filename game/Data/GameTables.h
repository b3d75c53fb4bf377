#pragma once
// Every balance table of the game, as loaded from one content folder.
//
// Layout under the content folder (see content/README.md):
//   tables/guns.json, bullets.json, enemies.json, waves.json, bosses.json,
//   perks.json, sounds.json, exp.json, and tables/stats/attack.json,
//   range.json, firerate.json, critchance.json, critdamage.json.
#include <string>
#include <vector>

#include "game/Data/BossTable.h"
#include "game/Data/BulletTable.h"
#include "game/Data/EnemyTable.h"
#include "game/Data/ExpTable.h"
#include "game/Data/GunTable.h"
#include "game/Data/PerkTable.h"
#include "game/Data/SoundTable.h"
#include "game/Data/StatTable.h"
#include "game/Data/WaveTable.h"

namespace Game::Data {

struct GameTables {
    GunTable gunTable;
    BulletTable bulletTable;
    EnemyTable enemyTable;
    BossTable bossTable;
    WaveTable waveTable;
    PerkTable perkTable;
    // One per stat type, in ascending StatType order (the stat shop's order).
    std::vector<StatTable> statTables;
    SoundTable soundTable;
    ExpTable expTable;

    // The file of each stat table, relative to the content folder.
    static std::string StatFileOf(StatType type);
};

// Reads and checks every table of `contentDir`, including the rules that span
// files (every enemy type of a spawn line has an enemy row, the shotgun perk
// has a shotgun). Each problem is appended to `errors` with its file and field;
// the result holds whatever could be read and is only fit for play when no
// error was added.
GameTables LoadGameTables(const std::string& contentDir, std::vector<std::string>& errors);

}  // namespace Game::Data
