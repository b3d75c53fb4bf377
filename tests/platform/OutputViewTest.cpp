#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/OutputView.h"

namespace {

using platform::OutputView;

struct DensityCase {
    int pointsW, pointsH, pixelsW, pixelsH;
    host::ScreenRect stage;  // what the drawable shows, logical
};
void PrintTo(const DensityCase& c, std::ostream* os) {
    *os << c.pointsW << "x" << c.pointsH << " points, " << c.pixelsW << "x" << c.pixelsH << " pixels";
}

class OutputViewDensity : public ::testing::TestWithParam<DensityCase> {};

// A point of the window, taken to the drawable and then to the logical
// screen, lands where the same spot of the picture is drawn, whatever the
// density; the stage depends on the window's shape alone.
TEST_P(OutputViewDensity, APointLandsOnWhatIsDrawnUnderIt) {
    const DensityCase& c = GetParam();
    const OutputView v = OutputView::Make(540, 960, c.pointsW, c.pointsH, c.pixelsW, c.pixelsH);
    const host::ScreenRect stage = v.Stage();
    EXPECT_NEAR(stage.left, c.stage.left, 1e-2f);
    EXPECT_NEAR(stage.bottom, c.stage.bottom, 1e-2f);
    EXPECT_NEAR(stage.right, c.stage.right, 1e-2f);
    EXPECT_NEAR(stage.top, c.stage.top, 1e-2f);
    // The window's centre and its top-left corner, in points.
    const host::Vec2 centre = v.box.ToLogical(v.PointsToPixels({v.pointsWidth / 2.f, v.pointsHeight / 2.f}));
    EXPECT_NEAR(centre.x, 270.f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.f, 1e-2f);
    const host::Vec2 corner = v.box.ToLogical(v.PointsToPixels({0.f, 0.f}));
    EXPECT_NEAR(corner.x, c.stage.left, 1e-2f);
    EXPECT_NEAR(corner.y, c.stage.top, 1e-2f);
    const host::Vec2 back = v.PixelsToPoints(v.PointsToPixels({33.f, 71.f}));
    EXPECT_NEAR(back.x, 33.f, 1e-3f);
    EXPECT_NEAR(back.y, 71.f, 1e-3f);
    // The picture is drawn at the drawable's own pixels.
    EXPECT_NEAR(v.box.scale * stage.Height(), static_cast<float>(std::max(c.pixelsH, 1)), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OutputViewDensity,
    ::testing::Values(DensityCase{540, 960, 540, 960, {0.f, 0.f, 540.f, 960.f}},       // one to one
                      DensityCase{540, 960, 1080, 1920, {0.f, 0.f, 540.f, 960.f}},     // 200 %
                      DensityCase{360, 740, 1080, 2220, {0.f, -75.f, 540.f, 1035.f}},  // a phone at 300 %
                      DensityCase{1280, 720, 1600, 900, {-583.33f, 0.f, 1123.33f, 960.f}},  // 125 %
                      DensityCase{0, 0, 0, 0, {-210.f, 0.f, 750.f, 960.f}}));  // minimised: 1 x 1

}  // namespace
