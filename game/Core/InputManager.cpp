#include "game/Core/InputManager.h"

#include "host/Log.h"

namespace Game {

void InputManager::Init(host::Log& log) { log.Write("Init InputManager"); }

}  // namespace Game
