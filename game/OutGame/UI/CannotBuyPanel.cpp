#include "game/OutGame/UI/CannotBuyPanel.h"

#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void CannotBuyPanel::Update(float dt) {
    time += dt;
    if (time >= kLifeTime) Object().Destroy();
}

}  // namespace Game::OutGame::UI
