// The chart model: what a chart draws is worked out from its points, in the
// box's own pixels, so the axes, bars and lines are known without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "host/draw/ChartRenderer.h"
#include "host/scene/Scene.h"

namespace {

using host::ChartRenderer;
using host::Vec2;

struct TopCase {
    float highest, top;
};
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.highest << " -> " << c.top; }

class ChartTop : public ::testing::TestWithParam<TopCase> {};

TEST_P(ChartTop, TheAxisEndsAtTheLeastRoundNumberAtOrAboveTheHighestPoint) {
    EXPECT_FLOAT_EQ(ChartRenderer::RoundUp(GetParam().highest), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Values, ChartTop,
                         ::testing::Values(TopCase{0.f, 1.f}, TopCase{-3.f, 1.f},
                                           TopCase{std::numeric_limits<float>::infinity(), 1.f}, TopCase{1.f, 1.f},
                                           TopCase{0.07f, 0.08f}, TopCase{28.f, 30.f}, TopCase{200.f, 200.f},
                                           TopCase{201.f, 250.f}, TopCase{9000.f, 10000.f},
                                           TopCase{1.31e6f, 1.5e6f}));

void ExpectAt(Vec2 got, float x, float y) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
}

class Chart : public ::testing::Test {
protected:
    ChartRenderer& Make(ChartRenderer::Style style) {
        auto& c = scene.CreateObject("Chart").AddComponent<ChartRenderer>();
        c.SetSize({100.f, 50.f});
        c.SetStyle(style);
        return c;
    }
    host::Scene scene;
};

TEST_F(Chart, BarsStandOnTheBaselineOneAPointAcrossTheRangeGiven) {
    ChartRenderer& c = Make(ChartRenderer::Style::Bars);
    // Three minutes, the newest at 0, in a span of four bars' room.
    c.SetXRange(-3.5f, 0.5f);
    c.SetPoints({{0.f, 40.f}, {-2.f, 10.f}, {-1.f, 20.f}});
    EXPECT_FLOAT_EQ(c.YTop(), 40.f);
    ASSERT_EQ(c.Bars().size(), 3u);
    // Sorted by x: -2, -1, 0. One x unit is 25 pixels; a bar takes 80 % of it.
    const host::ScreenRect first = c.Bars()[0];
    EXPECT_FLOAT_EQ(first.left, -50.f + 25.f * 1.1f);
    EXPECT_FLOAT_EQ(first.right, -50.f + 25.f * 1.9f);
    EXPECT_FLOAT_EQ(first.bottom, -25.f);
    EXPECT_FLOAT_EQ(first.top, -25.f + 50.f * 10.f / 40.f);
    EXPECT_FLOAT_EQ(c.Bars()[2].top, 25.f) << "the highest reaches the top";
    EXPECT_TRUE(c.Polyline().empty());
    // The baseline, and three guides up to the top.
    ASSERT_EQ(c.Guides().size(), 4u);
    EXPECT_FLOAT_EQ(c.Guides().front(), -25.f);
    EXPECT_FLOAT_EQ(c.Guides().back(), 25.f);
}

TEST_F(Chart, StepsHoldEachValueUntilTheNextPointAndStayInTheBox) {
    ChartRenderer& c = Make(ChartRenderer::Style::Steps);
    c.SetXRange(0.f, 4.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out of order, a point that is no number, and one beyond the range.
    c.SetPoints({{2.f, 3.f}, {0.f, 1.f}, {nan, 2.f}, {6.f, 4.f}});
    ASSERT_EQ(c.Points().size(), 3u);
    EXPECT_FLOAT_EQ(c.YTop(), 4.f);
    const auto& line = c.Polyline();
    ASSERT_EQ(line.size(), 5u);
    const float y1 = -25.f + 50.f * 1.f / 4.f, y3 = -25.f + 50.f * 3.f / 4.f;
    ExpectAt(line[0], -50.f, y1);
    ExpectAt(line[1], 0.f, y1);
    ExpectAt(line[2], 0.f, y3);
    ExpectAt(line[3], 50.f, y3);  // beyond the range the line stops at the box's edge
    ExpectAt(line[4], 50.f, 25.f);
}

TEST_F(Chart, WithoutARangeALineSpansItsOwnPointsAndOnePointStillHasRoom) {
    ChartRenderer& c = Make(ChartRenderer::Style::Line);
    c.SetPoints({{10.f, 5.f}, {30.f, 10.f}});
    EXPECT_FLOAT_EQ(c.XFrom(), 10.f);
    EXPECT_FLOAT_EQ(c.XTo(), 30.f);
    ASSERT_EQ(c.Polyline().size(), 2u);
    ExpectAt(c.Polyline()[0], -50.f, 0.f);
    ExpectAt(c.Polyline()[1], 50.f, 25.f);

    c.SetPoints({{7.f, 0.f}});
    EXPECT_LT(c.XFrom(), c.XTo());
    EXPECT_FLOAT_EQ(c.YTop(), 1.f);
    ASSERT_EQ(c.Polyline().size(), 1u);
    ExpectAt(c.Polyline()[0], -50.f, -25.f);

    // A range that runs backwards is no range.
    c.SetXRange(5.f, 5.f);
    EXPECT_FLOAT_EQ(c.XFrom(), 7.f);
}

}  // namespace
