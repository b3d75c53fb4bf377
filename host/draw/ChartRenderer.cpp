/*
 * Turns a data series into pixel geometry: the setters store their input and call Rebuild, which
 * clears and recomputes the lists the getters expose. Rebuild settles the horizontal span and the
 * top of the vertical axis first, because PixelX and PixelY map against them, then fills the
 * guides and either the bars or the polyline. Loading writes the fields directly and rebuilds once
 * at the end.
 */
#include "host/draw/ChartRenderer.h"

#include <algorithm>
#include <cmath>

#include "host/content/FieldReader.h"
#include "host/draw/ColourField.h"

namespace host {

namespace {

constexpr std::pair<std::string_view, ChartRenderer::Style> kStyles[] = {
    {"bars", ChartRenderer::Style::Bars},
    {"line", ChartRenderer::Style::Line},
    {"steps", ChartRenderer::Style::Steps},
};

}  // namespace

// Scales the power of ten at or below v by the first step that reaches it: 230 has power 100, 200
// falls short, so 250 is returned. Zero, negative and non-finite input give 1, which keeps
// PixelY's divisor above zero.
float ChartRenderer::RoundUp(float v) {
    if (!(v > 0.f) || !std::isfinite(v)) return 1.f;
    const float power = std::pow(10.f, std::floor(std::log10(v)));
    for (float step : {1.f, 1.2f, 1.5f, 2.f, 2.5f, 3.f, 4.f, 5.f, 6.f, 8.f, 10.f}) {
        const float top = step * power;
        // A hair of float error must not push an exact 200 up to 250.
        if (top >= v * (1.f - 1e-6f)) return top;
    }
    return 10.f * power;
}

void ChartRenderer::SetPoints(std::vector<Vec2> points) {
    // Must come before the sort: a NaN x would break the ordering it relies on, and Rebuild takes
    // the span from the first and last points.
    std::erase_if(points, [](const Vec2& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    std::stable_sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    points_ = std::move(points);
    Rebuild();
}

void ChartRenderer::SetXRange(float from, float to) {
    // A range that fails this test is stored but not used, since the flag sends Rebuild to the
    // points' own span.
    fixedRange_ = std::isfinite(from) && std::isfinite(to) && to > from;
    rangeFrom_ = from;
    rangeTo_ = to;
    Rebuild();
}

void ChartRenderer::ClearXRange() {
    fixedRange_ = false;
    Rebuild();
}

void ChartRenderer::SetStyle(Style style) {
    style_ = style;
    Rebuild();
}

void ChartRenderer::SetSize(Vec2 size) {
    if (!(size.x > 0.f && size.y > 0.f)) return;
    size_ = size;
    Rebuild();
}

float ChartRenderer::PixelX(float x) const {
    const float share = (x - xFrom_) / (xTo_ - xFrom_);
    return std::clamp(share, 0.f, 1.f) * size_.x - size_.x / 2;
}

float ChartRenderer::PixelY(float y) const {
    return std::clamp(y / yTop_, 0.f, 1.f) * size_.y - size_.y / 2;
}

void ChartRenderer::Rebuild() {
    polyline_.clear();
    bars_.clear();
    guides_.clear();
    if (fixedRange_) {
        xFrom_ = rangeFrom_;
        xTo_ = rangeTo_;
    } else if (!points_.empty()) {
        xFrom_ = points_.front().x;
        xTo_ = points_.back().x;
        // Bars need room for their own width at both ends.
        if (style_ == Style::Bars) {
            xFrom_ -= barSpan_ / 2;
            xTo_ += barSpan_ / 2;
        }
    } else {
        xFrom_ = 0.f;
        xTo_ = 1.f;
    }
    // A single point, or points all at one x, still get a span to sit in.
    if (!(xTo_ > xFrom_)) xTo_ = xFrom_ + 1.f;
    float highest = 0.f;
    for (const Vec2& p : points_) highest = std::max(highest, p.y);
    yTop_ = RoundUp(highest);

    const float bottom = -size_.y / 2;
    // The divisor puts the last guide on the top edge: four guides in a height of 100 sit at -50,
    // -16.7, 16.7 and 50. Raising it to 1 avoids dividing by zero for a single guide, the
    // baseline.
    for (int i = 0; i < guideCount_; ++i)
        guides_.push_back(bottom + size_.y * static_cast<float>(i) / static_cast<float>(std::max(1, guideCount_ - 1)));

    switch (style_) {
        case Style::Bars: {
            const float half = barSpan_ * kBarShare / 2;
            for (const Vec2& p : points_) {
                const float left = PixelX(p.x - half), right = PixelX(p.x + half);
                // Both edges of a bar wholly outside a fixed range clamp to the same side, so it
                // has no width and is left out.
                if (right > left) bars_.push_back({left, bottom, right, PixelY(p.y)});
            }
            break;
        }
        case Style::Line:
            for (const Vec2& p : points_) polyline_.push_back({PixelX(p.x), PixelY(p.y)});
            break;
        case Style::Steps:
            for (size_t i = 0; i < points_.size(); ++i) {
                const Vec2 at{PixelX(points_[i].x), PixelY(points_[i].y)};
                // Level from the last point to this one's x, then up (or down) to its value.
                if (i > 0) polyline_.push_back({at.x, polyline_.back().y});
                // Points (0, 1) and (1, 3) in a 200 by 100 box give (-100, -16.7), (100, -16.7)
                // and (100, 50).
                polyline_.push_back(at);
            }
            break;
    }
}

void ChartRenderer::LoadFields(FieldReader& in) {
    in.Enum<Style>("style", style_, kStyles);
    Vec3 size{size_.x, size_.y, 0.f};
    if (in.Vector("size", size)) {
        if (!(size.x > 0.f && size.y > 0.f))
            in.Error("size", "must be a width and a height above 0");
        else
            size_ = {size.x, size.y};
    }
    if (in.Float("barSpan", barSpan_) && !(barSpan_ > 0.f)) {
        in.Error("barSpan", "must be above 0");
        barSpan_ = 1.f;
    }
    if (in.Int("guides", guideCount_) && (guideCount_ < 0 || guideCount_ > 16)) {
        in.Error("guides", "must be from 0 to 16");
        guideCount_ = 4;
    }
    ReadColourFields(in, colour_);
    in.Colour("fillColour", fillColour_);
    in.Colour("guideColour", guideColour_);
    if (in.Float("lineWidth", lineWidth_) && !(lineWidth_ > 0.f)) {
        in.Error("lineWidth", "must be above 0");
        lineWidth_ = 2.f;
    }
    Rebuild();
}

}  // namespace host
