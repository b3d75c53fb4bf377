/*
 * Both slots are filled with local services at construction, so the accessors have something to
 * dereference from the start.
 */
#include "game/SDK/SdkServices.h"

#include "game/SDK/LocalAttributionService.h"
#include "game/SDK/LocalSocialService.h"

namespace Game::SDK {

SdkServices::SdkServices()
    : social_(std::make_unique<LocalSocialService>()), attribution_(std::make_unique<LocalAttributionService>()) {}

void SdkServices::SetSocial(std::unique_ptr<SocialService> social) {
    // Null keeps the current service; a replacement destroys the old one, ending references
    // Social() gave out.
    if (social) social_ = std::move(social);
}

void SdkServices::SetAttribution(std::unique_ptr<AttributionService> attribution) {
    if (attribution) attribution_ = std::move(attribution);
}

}  // namespace Game::SDK
