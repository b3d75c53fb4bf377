#pragma once
#include "host/Component.h"

namespace Game::Ingame::Effect {

// The visual effects of hits, boss arrivals and wave ends.
class EffectManager : public host::ComponentOf<EffectManager> {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
};

}  // namespace Game::Ingame::Effect
