#pragma once
namespace host {
class Log;
}

namespace Game {

// Holds the input state. Nothing reads `touchingScreen` yet; it is kept for
// touch controls.
class InputManager {
public:
    void Init(host::Log& log);
    bool touchingScreen = false;
};

}  // namespace Game
