/*
 * Prepares fights for tests: the table helpers rewrite a TestGame's copied files and so have to
 * run before its Load, while the others work on a scene already loaded.
 */
#include "tests/support/FightHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

namespace testing_support {

void QuietWaves(TestGame& game) {
    // Both tables share the layout of waveDatas and enemyWave, so one edit serves for both.
    auto quiet = [](nlohmann::json& j) {
        for (auto& w : j["waveDatas"])
            for (auto& line : w["enemyWave"]) line["cycle"] = 100000.0;
    };
    game.Edit("tables/waves.json", quiet);
    game.Edit("tables/bosses.json", quiet);
}

void SetTimeLimits(TestGame& game, float seconds) {
    game.Edit("tables/waves.json", [&](nlohmann::json& j) {
        for (auto& w : j["waveDatas"]) w["timeLimit"] = seconds;
    });
}

Game::Ingame::Enemy::EnemyBase& SpawnAt(host::Scene& scene, Game::Data::EnemyType type, host::Vec3 pos,
                                        float hpMulti, bool addToWave) {
    const host::TemplateRef* tpl = Game::Util::GetReference::DataManager()->FindEnemyOf(type);
    EXPECT_TRUE(tpl && *tpl);
    host::GameObject* obj = scene.Instantiate(*tpl, pos, host::Quat::Identity());
    auto* enemy = obj->GetComponent<Game::Ingame::Enemy::EnemyBase>();
    // Init comes before ListEnemy, so the manager receives an enemy already started; with
    // addToWave false the enemy stands in the scene but is not listed here.
    enemy->Init(hpMulti);
    if (addToWave) Game::Util::GetReference::EnemyManager()->ListEnemy(*enemy);
    return *enemy;
}

// Counts whole lines equal to `line`; one that merely contains it does not count.
int CountLogLines(host::Scene& scene, const std::string& line) {
    const auto& lines = scene.GetLog().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace testing_support
