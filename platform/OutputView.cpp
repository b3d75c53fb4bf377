/*
 * Builds the view that ties points, drawable pixels and the logical screen together; both builders
 * clamp sizes to at least 1, so the density divisions never meet a zero.
 */
#include "platform/OutputView.h"

#include <algorithm>
#include <cmath>

namespace platform {

OutputView OutputView::Make(int logicalWidth, int logicalHeight, int pointsWidth, int pointsHeight,
                            int pixelsWidth, int pixelsHeight) {
    OutputView v;
    v.pointsWidth = std::max(pointsWidth, 1);
    v.pointsHeight = std::max(pointsHeight, 1);
    v.pixelsWidth = std::max(pixelsWidth, 1);
    v.pixelsHeight = std::max(pixelsHeight, 1);
    v.box = Letterbox::Fit(logicalWidth, logicalHeight, v.pixelsWidth, v.pixelsHeight);
    return v;
}

namespace {

int Rounded(double value) {
    // Past any canvas a browser makes; keeps the cast defined.
    constexpr double kLargest = 1 << 20;
    // Written as a negated comparison so that NaN also gives 1.
    if (!(value >= 1.0)) return 1;
    return static_cast<int>(std::lround(std::min(value, kLargest)));
}

}  // namespace

OutputView OutputView::ForPage(int logicalWidth, int logicalHeight, double cssWidth, double cssHeight,
                               double pixelRatio) {
    if (!(pixelRatio > 0.0) || !std::isfinite(pixelRatio)) pixelRatio = 1.0;
    // Pixels come from the unrounded CSS size: 360.5 at ratio 2 gives 721 pixels, not twice the
    // rounded 361.
    return Make(logicalWidth, logicalHeight, Rounded(cssWidth), Rounded(cssHeight), Rounded(cssWidth * pixelRatio),
                Rounded(cssHeight * pixelRatio));
}

host::ScreenRect OutputView::Stage() const {
    const host::Vec2 topLeft = box.ToLogical({0.f, 0.f});
    const host::Vec2 bottomRight =
        box.ToLogical({static_cast<float>(pixelsWidth), static_cast<float>(pixelsHeight)});
    // Logical y points up, so the bottom edge comes from the lower corner. A 540x960 screen in
    // 1920x960 pixels spans x from -690 to 1230.
    return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

}  // namespace platform
