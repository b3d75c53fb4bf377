#pragma once
// The two outside services of the launch, kept across scene changes
// (host::KeptAcrossScenes). This build has only local ones; a platform layer
// or a test puts others in place before the scene is built.
#include <memory>

#include "game/SDK/AttributionService.h"
#include "game/SDK/SocialService.h"

namespace Game::SDK {

class SdkServices {
public:
    SdkServices();

    SocialService& Social() { return *social_; }
    AttributionService& Attribution() { return *attribution_; }
    void SetSocial(std::unique_ptr<SocialService> social);
    void SetAttribution(std::unique_ptr<AttributionService> attribution);

private:
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<AttributionService> attribution_;
};

}  // namespace Game::SDK
