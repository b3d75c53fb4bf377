#pragma once
// Where the logical portrait screen lands in a window of any size: scaled
// uniformly to fit, centred, with bars on the two sides that are too long.
// The logical screen counts pixels from the bottom-left (as the camera and
// the widgets do); output pixels count from the top-left (as windows do).
#include "host/scene/Math.h"

namespace platform {

struct Letterbox {
    float scale = 1.f;     // output pixels per logical pixel
    float offsetX = 0.f;   // output pixels left of the logical screen
    float offsetY = 0.f;   // output pixels above it
    float logicalWidth = 1.f;
    float logicalHeight = 1.f;

    // Sizes below 1 count as 1, so a minimised window still maps somewhere.
    static Letterbox Fit(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight);

    // Logical point (y up) to output pixels (y down), and back.
    host::Vec2 ToOutput(host::Vec2 logical) const;
    host::Vec2 ToLogical(host::Vec2 output) const;
    // Whether an output pixel lies on the logical screen rather than a bar.
    bool Contains(host::Vec2 output) const;
};

}  // namespace platform
