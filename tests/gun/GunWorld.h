#pragma once
// A game for the gun and bullet tests: the shipped tables, templates and
// scene without its out-game side (so no wave ever starts), the fixture
// templates beside them, and enemies placed by hand that never walk.
#include <memory>
#include <string>
#include <vector>

#include "game/Ingame/Gun/BulletOption.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Math.h"
#include "host/scene/Scene.h"

namespace Game {
class EventManager;
}
namespace Game::Ingame::Enemy {
class EnemyBase;
}
namespace Game::Ingame::Gun {
class GunBase;
class BulletBase;
}  // namespace Game::Ingame::Gun
namespace Game::Ingame::Player {
class PlayerManager;
struct PlayerStat;
}  // namespace Game::Ingame::Player

namespace gun_test {

class GunWorld {
public:
    explicit GunWorld(uint64_t seed = 1);
    GunWorld(const GunWorld&) = delete;
    GunWorld& operator=(const GunWorld&) = delete;

    // Empty when the content loaded; otherwise every problem.
    const std::vector<std::string>& Errors() const { return errors_; }

    host::Scene& Scene() { return *scene_; }
    Game::Ingame::Player::PlayerManager& Player();
    Game::Ingame::Player::PlayerStat& Stat();
    Game::Ingame::Gun::GunBase& Gun();
    Game::EventManager& Events();
    host::GameObject& Gunner();

    // An enemy from a fixture template ("GunTestEnemy" or "GunTestBoss"),
    // started and listed by the wave director as a spawned one would be. It
    // is invincible for its first half second (see PassArrival).
    Game::Ingame::Enemy::EnemyBase& SpawnEnemy(host::Vec3 at, const std::string& templateName = "GunTestEnemy");
    // Steps past the arrival of every enemy spawned so far.
    void PassArrival();
    // A bullet created and started as the gun does, from the fixture bullet
    // template (speed 20) unless told otherwise.
    Game::Ingame::Gun::BulletBase& Shoot(host::Vec3 from, host::Vec3 dest, Game::Ingame::Gun::BulletOption option,
                                         const std::string& templateName = "GunTestBullet");

    void Step(float dt, int frames = 1);
    int LogCount(const std::string& line) const;

private:
    host::TemplateRef Find(const std::string& name) const;

    std::vector<std::string> errors_;
    host::ComponentRegistry registry_;
    std::unique_ptr<host::Scene> scene_;
    std::unique_ptr<host::ContentLoader> loader_;
};

}  // namespace gun_test
