/*
 * Works out where an anchored object stands, how large it is and how far it can scroll. LoadFields
 * fills in the authored placement, Awake joins the layout, and the layout then calls Place on
 * every pass. Place chooses between the object's own region and the one beside the column, using
 * ScaleIn for both, and records the scale, overflow and clip that the scroll methods and Clip
 * read. ScrollBy changes the offset and places this object alone again.
 */
#include "host/ui/UIAnchor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace host {

namespace {

// An empty prefix reads "region", "anchor" and "offset"; "beside" reads "beside", "besideAnchor"
// and "besideOffset". Anchor and offset are read even when the region is absent, and the result
// tells only whether the region was given.
bool ReadPlacement(FieldReader& in, const std::string& prefix, UIAnchor::Placement& out,
                   bool regionRequired) {
    std::string name;
    const std::string regionKey = prefix.empty() ? "region" : prefix;
    const bool present = in.String(regionKey, name, regionRequired ? Need::Required : Need::Optional);
    if (present && !ScreenLayout::ParseRegion(name, out.region))
        in.Error(regionKey,
                 "unknown region '" + name + "' (stage, column, top, bottom, middle, left, right, field)");
    Vec3 v{out.anchor.x, out.anchor.y, 0.f};
    const std::string anchorKey = prefix.empty() ? "anchor" : prefix + "Anchor";
    if (in.Vector(anchorKey, v)) {
        if (!(v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f))
            in.Error(anchorKey, "must be two fractions of the region, from 0 to 1");
        else
            out.anchor = {v.x, v.y};
    }
    const std::string offsetKey = prefix.empty() ? "offset" : prefix + "Offset";
    v = {out.offset.x, out.offset.y, 0.f};
    if (in.Vector(offsetKey, v)) out.offset = {v.x, v.y};
    return present;
}

}  // namespace

void UIAnchor::Awake() {
    GetScene().Service<ScreenLayout>().Add(*this);
}

// Add only marks the layout dirty, so the first Refresh places everything that has joined by then,
// and later ones do nothing unless something else changed.
void UIAnchor::Start() {
    GetScene().Service<ScreenLayout>().Refresh();
}

// A 400 x 800 panel at UI scale 1.5 in a 540 x 860 region is first held to 540 / 400 = 1.35 by
// width. Without scrolling, the height then holds it to 860 / 800 = 1.075; with scrolling it keeps
// 1.35 and overflows.
float UIAnchor::ScaleIn(const ScreenLayout& layout, ScreenLayout::Region region) const {
    float k = scaled_ ? layout.RegionScale(region) : 1.f;
    if (size_.x > 0.f && size_.y > 0.f) {
        const ScreenRect r = layout.RegionRect(region);
        // Strips taller than the stage can turn a region inside out; the max makes that a scale of
        // 0 rather than a negative one.
        k = std::min(k, std::max(r.Width(), 0.f) / size_.x);
        // Up to 100 % a panel shrinks to its region as any does; asked larger,
        // it keeps the size asked for and scrolls what no longer fits.
        if (!scrolling_ || !(k > 1.f)) k = std::min(k, std::max(r.Height(), 0.f) / size_.y);
    }
    return k;
}

void UIAnchor::Place(const ScreenLayout& layout) {
    // Taken once, because placing overwrites the local scale: read again later, it would multiply
    // the factor in a second time.
    if (!haveAuthoredScale_) {
        authoredScale_ = Object().LocalScale();
        haveAuthoredScale_ = true;
    }
    if (stretch_) {
        const ScreenRect r = layout.RegionRect(own_.region);
        GameObject& o = Object();
        const Vec2 c = r.Centre();
        o.SetPosition({c.x, c.y, o.Position().z});
        o.SetLocalScale({r.Width(), r.Height(), authoredScale_.z});
        placedBeside_ = false;
        placedScale_ = 1.f;
        return;
    }
    Placement p = own_;
    float k = ScaleIn(layout, own_.region);
    placedBeside_ = false;
    if (hasBeside_ && layout.Landscape()) {
        const float there = ScaleIn(layout, beside_.region);
        const float wanted = scaled_ ? layout.RegionScale(beside_.region) : 1.f;
        // Held against its size at 100 % (or the smaller size asked for).
        // Asked larger, it goes beside only where it keeps the size it has
        // over the battlefield: a larger interface is for larger text.
        const bool keepsSize = !(k > 1.f) || there >= k - 1e-4f;
        // At UI scale 1 the beside region must allow 0.75, and at 0.8 it must allow 0.6. With k at
        // 1.2, a beside scale of 1.1 passes this floor but fails keepsSize, so the panel stays in
        // its own region.
        if (keepsSize && there > 0.f && there >= std::min(wanted, 1.f) * ScreenLayout::kMinBesideScale) {
            p = beside_;
            k = there;
            placedBeside_ = true;
        }
    }
    // A region with no room still leaves the object drawable, however small.
    if (!(k > 0.f)) k = 1e-3f;
    placedScale_ = k;
    const ScreenRect region = layout.RegionRect(p.region);
    // The offset grows with the object: 20 pixels at a scale of 1.5 move it by 30.
    const Vec2 at = region.At(p.anchor.x, p.anchor.y);
    GameObject& o = Object();
    Vec2 centre{at.x + p.offset.x * k, at.y + p.offset.y * k};
    const float height = size_.y * k;
    overflow_ = scrolling_ && size_.y > 0.f ? std::max(0.f, height - region.Height()) : 0.f;
    if (overflow_ > 0.f) {
        // A resize may have shortened the range since the last scroll, so the old offset is held
        // to the new one.
        scroll_ = std::clamp(scroll_, 0.f, overflow_);
        // Replaces the anchored height; x keeps its anchor. With the region from 0 to 860 and a
        // height of 1080, offset 0 puts the centre at 320 and the top at 860, while the full
        // offset of 220 puts the bottom at 0.
        centre.y = region.top - height / 2 + scroll_;
        clip_ = region;
    } else {
        scroll_ = 0.f;
    }
    o.SetPosition({centre.x, centre.y, o.Position().z});
    o.SetLocalScale({authoredScale_.x * k, authoredScale_.y * k, authoredScale_.z});
}

bool UIAnchor::ScrollBy(float pixels) {
    const float to = std::clamp(scroll_ + pixels, 0.f, overflow_);
    // A NaN passes through the clamp and equals nothing, so it needs its own test; an infinite
    // step simply stops at the end of the range.
    if (to == scroll_ || !std::isfinite(to)) return false;
    scroll_ = to;
    // Refresh would do nothing here, since scrolling does not make the layout dirty.
    Place(GetScene().Service<ScreenLayout>());
    return true;
}

float UIAnchor::PageStep() const {
    // One row less than the view, so a row stays in sight across a page: a clip 860 high at scale
    // 1.35 steps 860 - 64.8 = 795.2. A very low clip still moves by a row.
    return overflow_ > 0.f ? std::max(RowStep(), clip_.Height() - RowStep()) : RowStep();
}

std::optional<ScreenRect> UIAnchor::Clip() const {
    // clip_ keeps its last rectangle after the overflow ends, so the overflow decides.
    if (!(overflow_ > 0.f)) return std::nullopt;
    return clip_;
}

void UIAnchor::LoadFields(FieldReader& in) {
    ReadPlacement(in, "", own_, false);
    if (ReadPlacement(in, "beside", beside_, false)) hasBeside_ = true;
    Vec3 size{};
    if (in.Vector("size", size)) {
        if (!(size.x > 0.f && size.y > 0.f))
            in.Error("size", "must be a width and a height above 0");
        else
            size_ = {size.x, size.y};
    }
    in.Bool("scaled", scaled_);
    in.Bool("stretch", stretch_);
    // Checked after "size" has been read, since the test looks at the size stored by then.
    if (in.Bool("scroll", scrolling_) && scrolling_ && !(size_.y > 0.f))
        in.Error("scroll", "needs the size it scrolls");
}

}  // namespace host
