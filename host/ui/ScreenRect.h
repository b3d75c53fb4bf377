#pragma once
// A rectangle of the logical screen, in pixels with y up (as the camera and
// the widgets count).
#include <algorithm>

#include "host/scene/Math.h"

namespace host {

struct ScreenRect {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;

    static ScreenRect Around(Vec2 centre, float width, float height) {
        return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
    }
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    Vec2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
    // The point at fractions of the width and height (0, 0 the bottom-left corner).
    Vec2 At(float fx, float fy) const { return {left + Width() * fx, bottom + Height() * fy}; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    bool Overlaps(const ScreenRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // The part inside both; empty (no width or no height) when they do not meet.
    ScreenRect Intersect(const ScreenRect& o) const {
        const float l = std::max(left, o.left), b = std::max(bottom, o.bottom);
        return {l, b, std::max(l, std::min(right, o.right)), std::max(b, std::min(top, o.top))};
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace host
