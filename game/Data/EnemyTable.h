/*
 * Holds the enemy rows; two tables are equal when their rows match in the same order.
 */
#pragma once
#include <vector>

#include "game/Data/EnemyData.h"

namespace Game::Data {

class EnemyTable {
public:
    std::vector<EnemyData> enemyDatas;

    const std::vector<EnemyData>& EnemyDatas() const { return enemyDatas; }

    friend bool operator==(const EnemyTable&, const EnemyTable&) = default;
};

}  // namespace Game::Data
