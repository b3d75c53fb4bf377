#include "app/common/StateReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/Core/GameManager.h"
#include "game/Data/Enums.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/Files.h"

namespace app {

using Game::Util::GetReference;

namespace {

size_t LiveEnemies() {
    auto* enemies = GetReference::EnemyManager();
    size_t alive = 0;
    if (enemies)
        for (auto& e : enemies->EnemyList())
            if (e) ++alive;
    return alive;
}

}  // namespace

std::string StateReportJson() {
    nlohmann::ordered_json j;
    auto* vars = GetReference::OutGameVariables();
    auto* enemies = GetReference::EnemyManager();
    auto* player = GetReference::PlayerManager();
    j["Coin"] = vars ? vars->Coin : 0.0;
    j["Gem"] = vars ? vars->Gem : 0;
    j["WaveNum"] = vars ? vars->WaveNum : 0;
    j["ClearedWave"] = vars ? vars->ClearedWave : 0;
    j["CurrentWave"] = enemies ? enemies->CurrentWave() : 0;
    j["WaveTime"] = enemies ? enemies->CurrTime() : 0.f;
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    for (auto t : {Game::Data::StatType::AttackLevel, Game::Data::StatType::RangeLevel,
                   Game::Data::StatType::FireDelayLevel, Game::Data::StatType::CriticalChanceLevel,
                   Game::Data::StatType::CriticalDamageLevel})
        stats[Game::Data::NameOf(t)] = GetReference::GetPlayerLevelOf(t);
    j["StatLevels"] = stats;
    nlohmann::ordered_json perks = nlohmann::ordered_json::object();
    if (vars)
        for (auto& [type, level] : vars->CurrentPerks)
            if (type != Game::Data::PerkType::None) perks[Game::Data::NameOf(type)] = level;
    j["PerkLevels"] = perks;
    j["LiveEnemies"] = LiveEnemies();
    auto* checker = player ? player->Checker() : nullptr;
    j["DefenceLineCount"] = checker ? checker->EnemyCount() : 0;
    return j.dump(2) + "\n";
}

std::string StatusLine() {
    auto* vars = GetReference::OutGameVariables();
    auto* enemies = GetReference::EnemyManager();
    auto* player = GetReference::PlayerManager();
    auto* checker = player ? player->Checker() : nullptr;
    size_t alive = LiveEnemies();
    char buf[200];
    std::snprintf(buf, sizeof buf, "wave %d  clock %5.1f/%.0f s  coins %.0f  gems %d  enemies %zu  at line %d/50",
                  enemies ? enemies->CurrentWave() : 0, enemies ? enemies->CurrTime() : 0.f,
                  enemies ? enemies->MaxTime() : 0.f, vars ? vars->Coin : 0.0, vars ? vars->Gem : 0, alive,
                  checker ? checker->EnemyCount() : 0);
    return buf;
}

bool WriteStateReport(const std::string& path, std::string& error) {
    return host::Files::WriteAtomic(path, StateReportJson(), error);
}

}  // namespace app
