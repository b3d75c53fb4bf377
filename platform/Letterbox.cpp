/*
 * Fit works out one scale and two offsets, and the other methods map points through them, flipping
 * y on the way.
 */
#include "platform/Letterbox.h"

#include <algorithm>

namespace platform {

// A 540x960 screen in a 1920x1080 window gets scale min(3.56, 1.125) = 1.125, so offsetX is (1920
// - 607.5) / 2 = 656.25 and offsetY is 0.
Letterbox Letterbox::Fit(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight) {
    Letterbox box;
    box.logicalWidth = static_cast<float>(std::max(logicalWidth, 1));
    box.logicalHeight = static_cast<float>(std::max(logicalHeight, 1));
    const float outW = static_cast<float>(std::max(outputWidth, 1));
    const float outH = static_cast<float>(std::max(outputHeight, 1));
    box.scale = std::min(outW / box.logicalWidth, outH / box.logicalHeight);
    box.offsetX = (outW - box.logicalWidth * box.scale) * 0.5f;
    box.offsetY = (outH - box.logicalHeight * box.scale) * 0.5f;
    return box;
}

host::Vec2 Letterbox::ToOutput(host::Vec2 p) const {
    return {offsetX + p.x * scale, offsetY + (logicalHeight - p.y) * scale};
}

// Nothing is clamped: a point on the left bar gives a negative x. The scale must not be zero.
host::Vec2 Letterbox::ToLogical(host::Vec2 p) const {
    return {(p.x - offsetX) / scale, logicalHeight - (p.y - offsetY) / scale};
}

bool Letterbox::Contains(host::Vec2 output) const {
    host::Vec2 l = ToLogical(output);
    return l.x >= 0.f && l.y >= 0.f && l.x < logicalWidth && l.y < logicalHeight;
}

}  // namespace platform
