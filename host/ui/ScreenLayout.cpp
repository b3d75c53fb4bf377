/*
 * Turns the stage rectangle and the interface scale into region rectangles and scales, and places
 * strips and anchored widgets from them. A change marks the layout dirty; SetStage and SetUiScale
 * then refresh at once, while Add leaves that to a later Refresh. Stage, column and field are
 * worked out on each call, but the top and bottom regions keep what the last Apply stored. Apply
 * must lay the strips first, because the anchors read those stored regions back through RegionRect
 * and RegionScale.
 */
#include "host/ui/ScreenLayout.h"

#include <algorithm>

#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIStrip.h"

namespace host {

namespace {

constexpr std::pair<std::string_view, ScreenLayout::Region> kRegionNames[] = {
    {"stage", ScreenLayout::Region::Stage},   {"column", ScreenLayout::Region::Column},
    {"top", ScreenLayout::Region::Top},       {"bottom", ScreenLayout::Region::Bottom},
    {"middle", ScreenLayout::Region::Middle}, {"left", ScreenLayout::Region::Left},
    {"right", ScreenLayout::Region::Right},   {"field", ScreenLayout::Region::Field},
};

// Drops the entries whose component has gone.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.Get(); }),
               list.end());
}

}  // namespace

// Matches the exact lower-case name; an unknown one leaves `out` as it was.
bool ScreenLayout::ParseRegion(std::string_view name, Region& out) {
    for (auto& [n, r] : kRegionNames)
        if (n == name) {
            out = r;
            return true;
        }
    return false;
}

ScreenRect ScreenLayout::Column() const {
    if (!camera_) camera_ = &scene_.Service<Camera>();
    return {0.f, 0.f, static_cast<float>(camera_->ScreenWidth()), static_cast<float>(camera_->ScreenHeight())};
}

ScreenRect ScreenLayout::Field() const {
    const ScreenRect stage = Stage();
    const ScreenRect column = Column();
    // With a column from 0 to 540, a stage from -200 to 740 gives a field from -200 to 740; a
    // stage from 100 to 440 still gives 0 to 540.
    return {std::min(stage.left, column.left), column.bottom, std::max(stage.right, column.right),
            column.top};
}

ScreenRect ScreenLayout::Stage() const {
    return stageSet_ ? stage_ : Column();
}

bool ScreenLayout::Landscape() const {
    const ScreenRect s = Stage();
    return s.Width() > s.Height();
}

void ScreenLayout::SetStage(ScreenRect stage) {
    // Written as a negated test so that a NaN size is refused along with an empty or inverted one.
    if (!(stage.Width() > 0.f && stage.Height() > 0.f)) return;
    if (stageSet_ && stage == stage_) return;
    stage_ = stage;
    stageSet_ = true;
    dirty_ = true;
    Refresh();
}

bool ScreenLayout::SetUiScale(float scale) {
    if (!ValidUiScale(scale)) return false;
    if (scale != uiScale_) {
        uiScale_ = scale;
        dirty_ = true;
        Refresh();
    }
    return true;
}

void ScreenLayout::Add(UIStrip& strip) {
    strips_.emplace_back(&strip);
    dirty_ = true;
}

void ScreenLayout::Add(UIAnchor& anchor) {
    anchors_.emplace_back(&anchor);
    dirty_ = true;
}

void ScreenLayout::Refresh() {
    if (!dirty_) return;
    // Cleared before the work, so that a change a listener makes during onChanged_ sets it again
    // and gets its own pass.
    dirty_ = false;
    Apply();
    onChanged_.Invoke();
}

void ScreenLayout::Apply() {
    // The loops below dereference each Ref without a null check, so the dead ones must go first.
    Prune(strips_);
    Prune(anchors_);
    const ScreenRect stage = Stage();
    // Without a strip, an edge region is a line of no height, and the middle reaches to the
    // stage's edge.
    top_ = {stage.left, stage.top, stage.right, stage.top};
    bottom_ = {stage.left, stage.bottom, stage.right, stage.bottom};
    topScale_ = bottomScale_ = uiScale_;
    bool haveTop = false, haveBottom = false;
    for (const auto& ref : strips_) {
        UIStrip& strip = *ref.Get();
        const bool top = strip.GetEdge() == UIStrip::Edge::Top;
        // One strip an edge; a second one lies where the first does.
        bool& have = top ? haveTop : haveBottom;
        float& scale = top ? topScale_ : bottomScale_;
        ScreenRect& rect = top ? top_ : bottom_;
        if (!have) {
            // At a UI scale of 1.5, a strip with 600 of content on a stage 540 wide gets min(1.5,
            // 0.9) = 0.9, and a height of 100 becomes 90.
            scale = std::min(uiScale_, stage.Width() / strip.ContentWidth());
            const float h = strip.Height() * scale;
            rect = top ? ScreenRect{stage.left, stage.top - h, stage.right, stage.top}
                       : ScreenRect{stage.left, stage.bottom, stage.right, stage.bottom + h};
            have = true;
        }
        GameObject& o = strip.Object();
        const Vec2 c = rect.Centre();
        o.SetPosition({c.x, c.y, o.Position().z});
        // A strip's local scale is its size in pixels, not a factor; the depth set above stays the
        // object's own.
        o.SetLocalScale({rect.Width(), rect.Height(), 1.f});
    }
    for (const auto& ref : anchors_) ref.Get()->Place(*this);
}

ScreenRect ScreenLayout::RegionRect(Region region) const {
    const ScreenRect stage = Stage();
    const ScreenRect column = Column();
    switch (region) {
        case Region::Stage:
            return stage;
        case Region::Column:
            return column;
        case Region::Top:
            return top_;
        case Region::Bottom:
            return bottom_;
        case Region::Middle:
            return {stage.left, bottom_.top, stage.right, top_.bottom};
        case Region::Left:
            // The max keeps the width from going negative: a stage starting at -200 beside a
            // column at 0 gives 200 pixels, one starting at 50 gives none.
            return {stage.left, bottom_.top, std::max(stage.left, column.left), top_.bottom};
        case Region::Right:
            return {std::min(stage.right, column.right), bottom_.top, stage.right, top_.bottom};
        case Region::Field:
            return Field();
    }
    return stage;
}

float ScreenLayout::RegionScale(Region region) const {
    if (region == Region::Top) return topScale_;
    if (region == Region::Bottom) return bottomScale_;
    return uiScale_;
}

}  // namespace host
