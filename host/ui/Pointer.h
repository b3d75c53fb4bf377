#pragma once
// The pointer (mouse or one finger) as a scene service. The platform layer,
// or a test, writes it; game code and widgets read it.
#include "host/scene/Math.h"

namespace host {

class Scene;

class Pointer {
public:
    explicit Pointer(Scene& scene) : scene_(scene) {}

    // Screen pixels, x right and y up from the bottom-left corner (as Camera).
    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 p) { position_ = p; }
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Where the pointer is in the world, through the scene's camera.
    Vec3 WorldPosition() const;

private:
    Scene& scene_;
    Vec2 position_{};
    bool pressed_ = false;
};

}  // namespace host
