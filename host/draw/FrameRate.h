#pragma once
// How many frames a second the window draws, as a scene service. The window
// measures it over its real frames and writes it here; without a window
// nothing does, and readers fall back to the rate of the fixed step.
#include <optional>

namespace host {

class Scene;

class FrameRate {
public:
    explicit FrameRate(Scene&) {}

    void SetMeasured(float framesPerSecond) { measured_ = framesPerSecond; }
    std::optional<float> Measured() const { return measured_; }

private:
    std::optional<float> measured_;
};

}  // namespace host
