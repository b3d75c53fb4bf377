/*
 * Raises its flag before calling back, because the callback may query it.
 */
#include "game/SDK/LocalSocialService.h"

namespace Game::SDK {

void LocalSocialService::Init(std::function<void()> onInitComplete) {
    initialized_ = true;
    if (onInitComplete) onInitComplete();
}

}  // namespace Game::SDK
