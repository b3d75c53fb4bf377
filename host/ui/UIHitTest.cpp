/*
 * Finds what lies top-most at a point by walking the object tree in drawing order and letting each
 * later match replace the earlier one. ButtonAt, ObjectAt and CoveredBy all take their answer from
 * that one walk, so they agree with each other. Rectangles are computed from the objects' current
 * transforms on every call and nothing is cached, so answers follow the last placement. CoveredBy
 * also climbs the parents to name the panel responsible.
 */
#include "host/ui/UIHitTest.h"

#include <cmath>

#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIPanel.h"

namespace host {

namespace {

bool IsUnitScale(Vec3 s) {
    return std::fabs(s.x - 1.f) < 1e-4f && std::fabs(s.y - 1.f) < 1e-4f;
}

// Both null means that nothing was hit.
struct Hit {
    const GameObject* object = nullptr;
    UIButton* button = nullptr;  // null: a modal panel
};

// Depth first in drawing order: whatever contains the point last is on top.
// What a scrolled panel holds outside its clip is not drawn, so not pressed.
void Walk(const GameObject& o, Vec2 point, Hit& top) {
    // Leaving here skips the children too, which is why looking at the object's own active flag is
    // enough.
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (const auto* anchor = o.GetComponent<UIAnchor>(); anchor && anchor->Enabled())
        if (auto clip = anchor->Clip(); clip && !clip->Contains(point)) return;
    for (auto& c : o.Components()) {
        if (c->IsRemoved() || !c->Enabled()) continue;
        // The casts below are unchecked and rely on this name matching the component's class.
        const std::string_view type = c->TypeName();
        if (type == UIPanel::kTypeName) {
            auto rect = UIHitTest::PanelRect(static_cast<const UIPanel&>(*c));
            // The null button wipes out a button found underneath, which is how a panel blocks it.
            if (rect && rect->Contains(point)) top = {&o, nullptr};
        } else if (type == UIButton::kTypeName) {
            auto& b = static_cast<UIButton&>(*c);
            if (UIHitTest::ButtonRect(b).Contains(point)) top = {&o, &b};
        }
    }
    // Children come after the object's own components, so a button on a panel wins over that
    // panel.
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const GameObject* child = o.Child(i)) Walk(*child, point, top);
}

Hit TopAt(Scene& scene, Vec2 point) {
    Hit top;
    // One Hit is carried across the roots, so a later root covers an earlier one.
    scene.ForEachRoot([&](GameObject& root) { Walk(root, point, top); });
    return top;
}

}  // namespace

UIButton* UIHitTest::ButtonAt(Scene& scene, Vec2 point) {
    return TopAt(scene, point).button;
}

const GameObject* UIHitTest::ObjectAt(Scene& scene, Vec2 point) {
    return TopAt(scene, point).object;
}

const GameObject* UIHitTest::CoveredBy(Scene& scene, const UIButton& button) {
    if (!button.IsLive()) return nullptr;
    const Vec2 centre = ButtonRect(button).Centre();
    const Hit top = TopAt(scene, centre);
    if (top.button == &button) return nullptr;
    // Scrolled out of its panel's view with nothing drawn there: the panel
    // keeps it from a press.
    if (!top.object)
        for (const GameObject* o = &button.Object(); o; o = o->Parent())
            if (const auto* anchor = o->GetComponent<UIAnchor>(); anchor && anchor->Enabled())
                if (auto clip = anchor->Clip(); clip && !clip->Contains(centre)) return o;
    // A button on a modal panel covers as its panel does: the panel is named.
    for (const GameObject* o = top.object; o; o = o->Parent())
        if (const auto* panel = o->GetComponent<UIPanel>(); panel && PanelRect(*panel)) return o;
    // No sized panel up the chain: the covering button's own object, or null when nothing was hit
    // and no clip left the centre out.
    return top.object;
}

// A size of 100 x 40 at scale 1.5 gives 150 x 60; no size at scale (80, 30) gives 80 x 30; neither
// gives the default. Clips are left out on purpose: Walk tests them itself, and CoveredBy needs
// the true centre to see that it lies outside one.
ScreenRect UIHitTest::ButtonRect(const UIButton& button) {
    const GameObject& o = button.Object();
    const Vec3 scale = o.LossyScale();
    const Vec3 p = o.Position();
    float w = kDefaultButtonWidth, h = kDefaultButtonHeight;
    if (button.Size().x > 0.f) {
        // The absolute value keeps a mirrored object's rectangle from turning inside out, which
        // would contain no point.
        w = button.Size().x * std::fabs(scale.x);
        h = button.Size().y * std::fabs(scale.y);
    } else if (!IsUnitScale(scale)) {
        w = std::fabs(scale.x);
        h = std::fabs(scale.y);
    }
    return ScreenRect::Around({p.x, p.y}, w, h);
}

std::optional<ScreenRect> UIHitTest::PanelRect(const UIPanel& panel) {
    // Only the width decides; zero, negative and NaN all count as no size.
    if (!(panel.Size().x > 0.f)) return std::nullopt;
    const GameObject& o = panel.Object();
    const Vec3 scale = o.LossyScale();
    const Vec3 p = o.Position();
    ScreenRect rect = ScreenRect::Around({p.x, p.y}, panel.Size().x * std::fabs(scale.x),
                                         panel.Size().y * std::fabs(scale.y));
    // Starts at the panel's own object, so its own clip counts, and nested clips narrow the area
    // further.
    for (const GameObject* a = &o; a; a = a->Parent())
        if (const auto* anchor = a->GetComponent<UIAnchor>(); anchor && anchor->Enabled())
            if (auto clip = anchor->Clip()) rect = rect.Intersect(*clip);
    return rect;
}

}  // namespace host
