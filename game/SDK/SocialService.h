#pragma once
// The social-network service as the game sees it: started once, it calls
// back when its start-up has finished, successfully or not.
#include <functional>

namespace Game::SDK {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace Game::SDK
