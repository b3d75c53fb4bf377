#include "platform/OutputView.h"

#include <algorithm>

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

host::ScreenRect OutputView::Stage() const {
    const host::Vec2 topLeft = box.ToLogical({0.f, 0.f});
    const host::Vec2 bottomRight =
        box.ToLogical({static_cast<float>(pixelsWidth), static_cast<float>(pixelsHeight)});
    return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

}  // namespace platform
