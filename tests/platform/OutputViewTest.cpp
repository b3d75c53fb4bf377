#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

struct PageCase {
    double cssW, cssH, ratio;
    int pointsW, pointsH, pixelsW, pixelsH;
};
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.cssW << "x" << c.cssH << " CSS pixels at " << c.ratio;
}

class OutputViewPage : public ::testing::TestWithParam<PageCase> {};

// The canvas takes the device pixels its box covers: the picture fills the
// box whole, drawn at the screen's own pixels, and a tap (in CSS pixels)
// lands on what is drawn under it.
TEST_P(OutputViewPage, TheCanvasTakesTheDevicePixelsOfItsBox) {
    const PageCase& c = GetParam();
    const OutputView v = OutputView::ForPage(540, 960, c.cssW, c.cssH, c.ratio);
    EXPECT_EQ(v.pointsWidth, c.pointsW);
    EXPECT_EQ(v.pointsHeight, c.pointsH);
    EXPECT_EQ(v.pixelsWidth, c.pixelsW);
    EXPECT_EQ(v.pixelsHeight, c.pixelsH);
    // The stage's far corner is the drawable's: nothing left over in a corner.
    const host::ScreenRect stage = v.Stage();
    const host::Vec2 far = v.box.ToOutput({stage.right, stage.bottom});
    EXPECT_NEAR(far.x, static_cast<float>(c.pixelsW), 1e-2f);
    EXPECT_NEAR(far.y, static_cast<float>(c.pixelsH), 1e-2f);
    const host::Vec2 centre = v.box.ToLogical(v.PointsToPixels({v.pointsWidth / 2.f, v.pointsHeight / 2.f}));
    EXPECT_NEAR(centre.x, 270.f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OutputViewPage,
    ::testing::Values(PageCase{540, 960, 1, 540, 960, 540, 960},
                      PageCase{360, 740, 3, 360, 740, 1080, 2220},        // a phone
                      PageCase{740, 360, 3, 740, 360, 2220, 1080},        // the phone turned
                      PageCase{1024, 576, 1.25, 1024, 576, 1280, 720},    // 1280 x 720 at 125 %
                      PageCase{1280, 720, 2, 1280, 720, 2560, 1440},
                      PageCase{411.43, 731.43, 1.75, 411, 731, 720, 1280},  // zoomed: fractions of a CSS pixel
                      PageCase{540, 960, 0, 540, 960, 540, 960},          // no ratio reported
                      PageCase{540, 960, -2, 540, 960, 540, 960},
                      PageCase{540, 960, std::nan(""), 540, 960, 540, 960},
                      PageCase{0, 0, 2, 1, 1, 1, 1}));                     // a hidden canvas

// Whatever a page reports, the sizes stay defined and at least 1.
TEST(OutputViewPage, NoNumberOrAHugeBoxGivesDefinedSizes) {
    const OutputView v = OutputView::ForPage(540, 960, std::nan(""), 1e30, 1e30);
    EXPECT_EQ(v.pointsWidth, 1);
    EXPECT_EQ(v.pixelsWidth, 1);
    EXPECT_EQ(v.pointsHeight, 1 << 20);
    EXPECT_EQ(v.pixelsHeight, 1 << 20);
}

}  // namespace
