#pragma once
// Small helpers for tests of the fight on top of TestGame.
#include <string>

#include "game/Data/Enums.h"
#include "host/scene/Math.h"
#include "tests/support/TestGame.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace testing_support {

// No spawn line fires for a long time, so a test decides who is on the field.
void QuietWaves(TestGame& game);
// Sets the time limit of every regular wave.
void SetTimeLimits(TestGame& game, float seconds);
// An enemy of `type` created from its template at `pos` and started with `hpMulti`.
Game::Ingame::Enemy::EnemyBase& SpawnAt(host::Scene& scene, Game::Data::EnemyType type, host::Vec3 pos,
                                        float hpMulti = 1.f, bool addToWave = true);
int CountLogLines(host::Scene& scene, const std::string& line);

}  // namespace testing_support
