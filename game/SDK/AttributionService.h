#pragma once
// The install-attribution service as the game sees it: started once with its
// configuration; it reports through the configuration's callbacks.
#include "game/SDK/AttributionConfig.h"

namespace Game::SDK {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

}  // namespace Game::SDK
