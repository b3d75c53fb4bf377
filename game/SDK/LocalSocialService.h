#pragma once
// The social-network service of this build: there is no outside service, so
// its start-up finishes at once, successfully, and nothing is sent anywhere.
#include "game/SDK/SocialService.h"

namespace Game::SDK {

class LocalSocialService : public SocialService {
public:
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Game::SDK
