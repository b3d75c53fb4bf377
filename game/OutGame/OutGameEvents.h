#pragma once
#include "host/scene/Event.h"

namespace Game::OutGame {

// Drives the out-game interface: the counters and the panel toggles.
class OutGameEvents {
public:
    void Init() { *this = OutGameEvents{}; }
    host::Event<> UpdateCoin;
    host::Event<> UpdateGem;
    host::Event<bool> ToggleStat;
    host::Event<bool> TogglePerk;
    host::Event<bool> ToggleSetting;
    host::Event<bool> ToggleStatistics;
};

}  // namespace Game::OutGame
