/*
 * Writes one log line at start-up and changes no input state.
 */
#include "game/Core/InputManager.h"

#include "host/system/Log.h"

namespace Game {

void InputManager::Init(host::Log& log) { log.Write("Init InputManager"); }

}  // namespace Game
