#include <gtest/gtest.h>

#include <ostream>

#include "platform/Letterbox.h"

namespace {

using platform::Letterbox;

struct FitCase {
    int outW, outH;
    float scale, offsetX, offsetY;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.outW << "x" << c.outH; }

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

// The 540 x 960 portrait screen in windows of every shape: bars on the long
// sides only, never cropped.
TEST_P(LetterboxFit, ScalesUniformlyAndCentres) {
    const FitCase& c = GetParam();
    Letterbox box = Letterbox::Fit(540, 960, c.outW, c.outH);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{540, 960, 1.f, 0.f, 0.f},       // exact
                                           FitCase{1080, 1920, 2.f, 0.f, 0.f},     // high-DPI drawable
                                           FitCase{1920, 1080, 1.125f, 656.25f, 0.f},  // landscape: side bars
                                           FitCase{540, 1200, 1.f, 0.f, 120.f},    // taller: bars above and below
                                           FitCase{270, 960, 0.5f, 0.f, 240.f},    // narrow
                                           FitCase{0, 0, 1.f / 960.f, 0.21875f, 0.f}));  // minimised: 1x1

TEST(Letterbox, MapsLogicalPointsBothWaysWithYFlipped) {
    Letterbox box = Letterbox::Fit(540, 960, 1920, 1080);
    // Bottom-left of the logical screen is the bottom-left of the picture.
    host::Vec2 bl = box.ToOutput({0.f, 0.f});
    EXPECT_FLOAT_EQ(bl.x, 656.25f);
    EXPECT_FLOAT_EQ(bl.y, 1080.f);
    host::Vec2 tr = box.ToOutput({540.f, 960.f});
    EXPECT_FLOAT_EQ(tr.x, 656.25f + 607.5f);
    EXPECT_FLOAT_EQ(tr.y, 0.f);
    for (host::Vec2 p : {host::Vec2{0.f, 0.f}, host::Vec2{270.f, 480.f}, host::Vec2{480.f, 140.f}}) {
        host::Vec2 back = box.ToLogical(box.ToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(Letterbox, TheBarsAreNotTheScreen) {
    Letterbox box = Letterbox::Fit(540, 960, 1920, 1080);
    EXPECT_TRUE(box.Contains({960.f, 540.f}));
    EXPECT_FALSE(box.Contains({100.f, 540.f}));   // left bar
    EXPECT_FALSE(box.Contains({1800.f, 540.f}));  // right bar
    EXPECT_TRUE(box.Contains({657.f, 1.f}));
}

}  // namespace
