#pragma once
// The scene's orthographic camera (a scene service): which part of the world
// the screen shows. Screen coordinates are pixels with x to the right and y
// up from the bottom-left corner; the platform layer flips y if its windows
// count downwards.
#include "host/scene/Math.h"

namespace host {

class Scene;

class Camera {
public:
    explicit Camera(Scene&) {}

    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 p) { position_ = p; }
    // Half the visible height in world units; the visible width follows from
    // the screen's aspect. Values at or below 0 are ignored.
    float HalfHeight() const { return halfHeight_; }
    void SetHalfHeight(float h);
    float HalfWidth() const;
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height);
    float PixelsPerUnit() const;

    // z is dropped: the camera looks straight down the z axis.
    Vec2 WorldToScreen(Vec3 world) const;
    // The world point on the plane z = 0.
    Vec3 ScreenToWorld(Vec2 screen) const;

private:
    Vec2 position_{};
    float halfHeight_ = 5.f;
    int width_ = 540;
    int height_ = 960;
};

}  // namespace host
