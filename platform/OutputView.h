#pragma once
// How a window's measures meet: its size in points (what the system and the
// pointer events count), its drawable in pixels (more of them on a
// high-density screen: a laptop at 200 %, a Wayland scale factor, a page's
// device pixel ratio), and the logical screen the game lays out in. Drawing
// and hit-testing both go through the drawable, so the picture is as sharp
// as the screen allows and a press lands on what is drawn under it whatever
// the density. The window and the page each make one from their own sizes.
#include "host/scene/Math.h"
#include "host/ui/ScreenRect.h"
#include "platform/Letterbox.h"

namespace platform {

struct OutputView {
    Letterbox box;  // logical pixels to drawable pixels
    int pointsWidth = 1, pointsHeight = 1;
    int pixelsWidth = 1, pixelsHeight = 1;

    // Sizes below 1 count as 1 (a minimised window).
    static OutputView Make(int logicalWidth, int logicalHeight, int pointsWidth, int pointsHeight,
                           int pixelsWidth, int pixelsHeight);
    // A page's canvas: its box in CSS pixels (fractions where the browser
    // zooms) and the device pixel ratio. The drawable is the device pixels
    // the box covers, so the picture is as sharp as the screen and fills the
    // box whole. A ratio that is no number or not above 0 counts as 1.
    static OutputView ForPage(int logicalWidth, int logicalHeight, double cssWidth, double cssHeight,
                              double pixelRatio);

    // Drawable pixels per point along each axis (2 at 200 %).
    float DensityX() const { return static_cast<float>(pixelsWidth) / static_cast<float>(pointsWidth); }
    float DensityY() const { return static_cast<float>(pixelsHeight) / static_cast<float>(pointsHeight); }
    // Both count from the top-left, y down.
    host::Vec2 PointsToPixels(host::Vec2 points) const {
        return {points.x * DensityX(), points.y * DensityY()};
    }
    host::Vec2 PixelsToPoints(host::Vec2 pixels) const {
        return {pixels.x / DensityX(), pixels.y / DensityY()};
    }
    // The logical rectangle the drawable shows: the portrait screen and the
    // room beside or above it. The same at every density.
    host::ScreenRect Stage() const;
};

}  // namespace platform
