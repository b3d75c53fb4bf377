/*
 * Starts the save service on the system clock; a null replacement returns to it, so the clock
 * pointer stays set.
 */
#include "game/OutGame/Save/SaveEnvironment.h"

#include "host/system/SystemClock.h"

namespace Game::OutGame::Save {

SaveEnvironment::SaveEnvironment(host::Scene&) : clock_(std::make_shared<host::SystemClock>()) {}

void SaveEnvironment::SetClock(std::shared_ptr<const host::Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<host::SystemClock>();
}

}  // namespace Game::OutGame::Save
