/*
 * Maps between world units and pixels with one scale for both axes, placing the camera position at
 * the screen centre.
 */
#include "host/draw/Camera.h"

namespace host {

void Camera::SetHalfHeight(float h) {
    if (h > 0.f) halfHeight_ = h;
}

void Camera::SetScreenSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

// Half height 5 on a 600 pixel high screen gives 600 / 10 = 60.
float Camera::PixelsPerUnit() const { return static_cast<float>(height_) / (2.f * halfHeight_); }

float Camera::HalfWidth() const { return halfHeight_ * static_cast<float>(width_) / static_cast<float>(height_); }

Vec2 Camera::WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerUnit();
    // Y is not flipped: screen y grows with world y.
    return {(world.x - position_.x) * ppu + 0.5f * static_cast<float>(width_),
            (world.y - position_.y) * ppu + 0.5f * static_cast<float>(height_)};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    // WorldToScreen drops z, so it comes back as 0.
    return {(screen.x - 0.5f * static_cast<float>(width_)) / ppu + position_.x,
            (screen.y - 0.5f * static_cast<float>(height_)) / ppu + position_.y, 0.f};
}

}  // namespace host
