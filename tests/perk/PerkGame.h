#pragma once
// A started game with no spawning, for the perk tests: the perk objects, the
// perk manager and the progression state, with the perk table of the
// tests' own balance fixture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Data/Enums.h"
#include "host/scene/Math.h"
#include "tests/support/TestGame.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}
namespace Game::Ingame::Gun {
class BulletBase;
class GunBase;
}  // namespace Game::Ingame::Gun
namespace Game::Ingame::Perk {
class PerkManager;
class Electric;
}  // namespace Game::Ingame::Perk
namespace Game::OutGame {
class OutGameVariables;
}

namespace perk_test {

class PerkGame : public ::testing::Test {
protected:
    // Loads the game (after `edit` changed its content) and runs its first
    // frame, which loads the save and applies it.
    void Start(const std::function<void(testing_support::TestGame&)>& edit = {});

    Game::OutGame::OutGameVariables& Vars();
    Game::Ingame::Perk::PerkManager& Perks();
    Game::Ingame::Gun::GunBase& Gun();
    Game::Ingame::Perk::Electric& ElectricPerk();
    host::Scene& Scene() { return game.Scene(); }

    // The perk at `level`, as a purchase or the load puts it into force.
    void Hold(Game::Data::PerkType type, int level);
    // An enemy named `name` at `pos`, still arriving (invincible) for half a second.
    Game::Ingame::Enemy::EnemyBase& EnemyAt(const std::string& name, host::Vec3 pos, float hpMulti = 1000.f);
    // One frame so short that nobody moves; the colliders take their places.
    void Settle();
    // Past the enemies' arrival, with every enemy put back where it stood.
    void PastArrival();
    // A bullet far from everyone, to raise a contact with.
    Game::Ingame::Gun::BulletBase& SomeBullet();
    // Raises the bullet-hit event as a bullet contact does.
    void BulletHits(Game::Ingame::Enemy::EnemyBase& enemy, Game::Ingame::Gun::BulletBase& bullet);
    void BulletHits(Game::Ingame::Enemy::EnemyBase& enemy);
    int Lines(const std::string& line);
    int LinesStartingWith(const std::string& prefix);

    testing_support::TestGame game;
};

}  // namespace perk_test
