#pragma once
// The drawing model of a small chart in the interface: one series of points
// (x, y) drawn in a box of logical pixels centred on its object, as bars, a
// line, or steps (a value that holds until the next point), over guide lines
// across the box. The vertical axis runs from 0 to a round number at or above
// the highest point, so that a label can name its top; the horizontal one
// spans the range given, or the points' own. Everything to draw is worked out
// here, in pixels from the box's centre (y up, before the object's scale), so
// a test reads what a renderer draws; the renderer only draws it.
#include <string_view>
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/ui/ScreenRect.h"

namespace host {

class ChartRenderer : public ComponentOf<ChartRenderer> {
public:
    static constexpr std::string_view kTypeName = "ChartRenderer";
    enum class Style { Bars, Line, Steps };
    // A bar takes this share of the width one x unit has, so bars stand apart.
    static constexpr float kBarShare = 0.8f;

    // Points in data units, any order: they are kept sorted by x. Points
    // that are not finite are left out.
    void SetPoints(std::vector<Vec2> points);
    const std::vector<Vec2>& Points() const { return points_; }
    // A fixed horizontal span; `to` must lie above `from`, else the points'
    // own span is used, as without it.
    void SetXRange(float from, float to);
    void ClearXRange();
    float XFrom() const { return xFrom_; }
    float XTo() const { return xTo_; }
    // The top of the vertical axis: the least round number (1, 1.2, 1.5, 2,
    // 2.5, 3, 4, 5, 6 or 8 times a power of ten) at or above every point, 1
    // for no point above 0.
    float YTop() const { return yTop_; }

    // The line or the steps through the points, in the box's pixels; empty
    // for bars and for fewer than one point.
    const std::vector<Vec2>& Polyline() const { return polyline_; }
    // One bar per point, in the box's pixels, from the baseline up; empty
    // for the other styles.
    const std::vector<ScreenRect>& Bars() const { return bars_; }
    // Heights of the guide lines in the box's pixels, the baseline first.
    const std::vector<float>& Guides() const { return guides_; }

    Style GetStyle() const { return style_; }
    void SetStyle(Style style);
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    // The x units one bar covers (a minute of a series by minutes).
    float BarSpan() const { return barSpan_; }
    Colour GetColour() const { return colour_; }
    // Drawn under a line or steps, down to the baseline; alpha 0 draws none.
    Colour FillColour() const { return fillColour_; }
    Colour GuideColour() const { return guideColour_; }
    // Pixels across the line, before the object's scale.
    float LineWidth() const { return lineWidth_; }

    static float RoundUp(float v);

    void LoadFields(FieldReader& in) override;

private:
    void Rebuild();
    float PixelX(float x) const;
    float PixelY(float y) const;

    std::vector<Vec2> points_;
    bool fixedRange_ = false;
    float rangeFrom_ = 0.f, rangeTo_ = 1.f;
    float xFrom_ = 0.f, xTo_ = 1.f;
    float yTop_ = 1.f;
    std::vector<Vec2> polyline_;
    std::vector<ScreenRect> bars_;
    std::vector<float> guides_;

    Style style_ = Style::Line;
    Vec2 size_{200.f, 100.f};
    float barSpan_ = 1.f;
    int guideCount_ = 4;  // the baseline and three above it, evenly
    Colour colour_{1.f, 1.f, 1.f, 1.f};
    Colour fillColour_{1.f, 1.f, 1.f, 0.f};
    Colour guideColour_{1.f, 1.f, 1.f, 0.15f};
    float lineWidth_ = 2.f;
};

}  // namespace host
