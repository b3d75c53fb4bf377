#pragma once
// The attribution service of this build: there is no outside service, so it
// only tells its log that it started and how, and sends nothing anywhere.
#include "game/SDK/AttributionService.h"

namespace Game::SDK {

class LocalAttributionService : public AttributionService {
public:
    void Start(const AttributionConfig& config) override;
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace Game::SDK
