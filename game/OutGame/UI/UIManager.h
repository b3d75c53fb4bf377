#pragma once
// The heads-up display: counters, the wave caption and timer, the enemy
// count, the enemy health bars and the fast button.
#include "host/Component.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::OutGame::UI {

class UIManager : public host::ComponentOf<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";

    void Init();
    // Creates, moves or (at zero health) removes the enemy's health bar.
    void UpdateEnemyUI(Ingame::Enemy::EnemyBase& enemy);
    void DestroyEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy);
    // "WAVE " and the shown wave number.
    void UpdateWaveUI();
    void UpdatePanels(bool isStat);
    void ToggleFast();
};

}  // namespace Game::OutGame::UI
