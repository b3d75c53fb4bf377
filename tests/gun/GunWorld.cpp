/*
 * Builds a playable in-game scene for tests from the shipped content plus the fixture templates,
 * and offers shortcuts to place enemies, fire bullets and step time. The constructor loads in
 * stages, tables and templates first, then the resolved content, then the scene, and stops after a
 * stage that reports errors. A test must therefore find Errors() empty before it uses the
 * accessors, which follow pointers from GameManager::Instance() without null checks.
 */
#include "tests/gun/GunWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game/Core/GameComponents.h"
#include "game/Core/GameContent.h"
#include "game/Core/GameManager.h"
#include "game/Data/GameTables.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerObject.h"

namespace gun_test {

namespace {
// Both roots come from macros set by the build. Paths are appended with a leading slash.
const std::string kContent = IDLE_TEST_CONTENT;
const std::string kFixture = std::string(IDLE_TEST_FIXTURES) + "/gun";

// The shipped scene without its out-game side: no save is read or written and
// no wave ever starts, so the only enemies are the ones a test places.
std::string InGameScene(std::vector<std::string>& errors) {
    std::ifstream in(kContent + "/scene.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which
    // becomes an entry in `errors` rather than a throw.
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        errors.push_back(kContent + "/scene.json: not a scene");
        return {};
    }
    auto& roots = scene["objects"];
    for (auto it = roots.begin(); it != roots.end();) {
        std::string name = it->value("name", "");
        bool outGame = name == "OutGame" || name == "UI";
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns. Only
        // root objects are looked at.
        it = outGame ? roots.erase(it) : it + 1;
    }
    // The loader takes a path, so the trimmed scene has to be a file. The process id keeps test
    // programs running in parallel from overwriting each other's.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("gun-test-scene-" + std::to_string(getpid()) + ".json"))
                           .string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is used.
    std::ofstream(path) << scene.dump(2);
    return path;
}
}  // namespace

GunWorld::GunWorld(uint64_t seed) {
    host::RegisterHostComponents(registry_);
    Game::RegisterGameComponents(registry_);
    scene_ = std::make_unique<host::Scene>(host::SceneOptions{seed});
    loader_ = std::make_unique<host::ContentLoader>(*scene_, registry_);
    Game::Data::GameTables tables = Game::Data::LoadGameTables(kContent, errors_);
    loader_->LoadTemplates(kContent + "/templates", errors_);
    loader_->LoadTemplates(kFixture + "/templates", errors_);
    // Checked only after the tables and both template folders, so one run reports the errors of
    // all three.
    if (!errors_.empty()) return;
    auto& content = scene_->Service<Game::GameContent>();
    content.SetTables(std::move(tables));
    content.ResolveTemplates(*loader_, errors_);
    if (!errors_.empty()) return;
    std::string scenePath = InGameScene(errors_);
    if (!errors_.empty()) return;
    loader_->LoadScene(scenePath, errors_);
    // Runs whether or not the scene loaded cleanly, so no temporary file stays behind.
    std::filesystem::remove(scenePath);
}

Game::Ingame::Player::PlayerManager& GunWorld::Player() { return *Game::GameManager::Instance()->PlayerManager(); }
// A reference into the live player: a test's changes to it apply from then on.
Game::Ingame::Player::PlayerStat& GunWorld::Stat() { return Player().Stat; }
Game::Ingame::Gun::GunBase& GunWorld::Gun() { return *Player().CurrentGun(); }
Game::EventManager& GunWorld::Events() { return *Game::GameManager::Instance()->EventManager(); }
host::GameObject& GunWorld::Gunner() { return Player().PlayerObject()->Object(); }

host::TemplateRef GunWorld::Find(const std::string& name) const { return loader_->FindTemplate(name); }

// The template must carry an EnemyBase, since the component is dereferenced unchecked. EnemyInit
// runs before the enemy is returned, so the caller gets one already set up.
Game::Ingame::Enemy::EnemyBase& GunWorld::SpawnEnemy(host::Vec3 at, const std::string& templateName) {
    host::GameObject* obj = scene_->Instantiate(Find(templateName), at, host::Quat::Identity());
    auto* enemy = obj->GetComponent<Game::Ingame::Enemy::EnemyBase>();
    Game::GameManager::Instance()->EnemyManager()->EnemyInit(*enemy);
    return *enemy;
}

// Eleven frames of 0.05 s, 0.55 s in all. Call it after spawning and before shooting, as the whole
// scene moves on.
void GunWorld::PassArrival() { Step(0.05f, 11); }

// Makes the bullet directly, without the gun, so no aiming or cool-down is involved.
Game::Ingame::Gun::BulletBase& GunWorld::Shoot(host::Vec3 from, host::Vec3 dest,
                                               Game::Ingame::Gun::BulletOption option,
                                               const std::string& templateName) {
    host::GameObject* obj = scene_->Instantiate(Find(templateName), from, host::Quat::Identity());
    auto* bullet = obj->GetComponent<Game::Ingame::Gun::BulletBase>();
    bullet->Init(dest, 5.f, option);
    return *bullet;
}

void GunWorld::Step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) scene_->Step(dt);
}

// Counts whole lines that match exactly; a longer line containing the text does not count.
int GunWorld::LogCount(const std::string& line) const {
    const auto& lines = scene_->GetLog().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace gun_test
