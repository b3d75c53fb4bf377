/*
 * Adds up step time and destroys its own object on reaching lifeTime, unless Init restarts the
 * count first.
 */
#include "game/OutGame/UI/CannotBuyPanel.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void CannotBuyPanel::Update(float dt) {
    time += dt;
    if (time >= lifeTime) Object().Destroy();
}

void CannotBuyPanel::LoadFields(host::FieldReader& in) {
    // Written negated so that NaN is refused too.
    if (in.Float("lifeTime", lifeTime) && !(lifeTime > 0.f)) {
        in.Error("lifeTime", "must be above 0");
        lifeTime = kLifeTime;
    }
}

}  // namespace Game::OutGame::UI
