/*
 * Holds two lists, one keyed by level and one by enemy type, which TableJson fills row by row in
 * file order and writes back in the same order.
 */
#pragma once
// Authored experience data; nothing in the game reads it yet.
#include <vector>

#include "game/Data/Enums.h"

namespace Game::Data {

struct RequireExp {
    int Level = 0;
    int ExpForNextLevel = 0;

    friend bool operator==(const RequireExp&, const RequireExp&) = default;
};

// The content check reports a second row with the same Type.
struct EnemyExp {
    EnemyType Type = EnemyType::None;
    int Exp = 0;

    friend bool operator==(const EnemyExp&, const EnemyExp&) = default;
};

class ExpTable {
public:
    std::vector<RequireExp> requireExpList;
    std::vector<EnemyExp> enemyExpList;

    const std::vector<RequireExp>& RequireExpList() const { return requireExpList; }
    const std::vector<EnemyExp>& EnemyExpList() const { return enemyExpList; }

    friend bool operator==(const ExpTable&, const ExpTable&) = default;
};

}  // namespace Game::Data
