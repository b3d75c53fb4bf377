#include "game/SDK/LocalAttributionService.h"

#include <string>

namespace Game::SDK {

void LocalAttributionService::Start(const AttributionConfig& config) {
    started_ = true;
    if (!config.logDelegate) return;
    // The token is a secret of the app: it is not told, only whether one was given.
    config.logDelegate(std::string("Local attribution service started (environment: ") +
                       std::string(NameOf(config.environment)) + ", log level: " +
                       std::string(NameOf(config.logLevel)) + ", app token " +
                       (config.appToken.empty() ? "missing" : "given") + "); nothing is sent anywhere");
}

}  // namespace Game::SDK
