#pragma once
#include "game/Data/Enums.h"

namespace Game::Data {

// One spawn line of a wave: `Number` enemies of `Type` every `cycle` seconds.
struct EnemySpawnData {
    EnemyType Type = EnemyType::None;
    float cycle = 0.f;
    int Number = 0;

    friend bool operator==(const EnemySpawnData&, const EnemySpawnData&) = default;
};

}  // namespace Game::Data
