#pragma once
#include "game/Data/Enums.h"
#include "host/scene/Template.h"

namespace Game::Data {

// One row of the enemy table: the enemy template created for an enemy type.
// The enemy's coin value lives in the template, not here.
struct EnemyData {
    EnemyType Type = EnemyType::None;
    // The table stores the template's name; the owner resolves it.
    host::TemplateRef EnemyTemplate;

    friend bool operator==(const EnemyData& a, const EnemyData& b) {
        return a.Type == b.Type && a.EnemyTemplate.Name() == b.EnemyTemplate.Name();
    }
};

}  // namespace Game::Data
