#include "host/ui/UIScroller.h"

#include <cmath>

#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIPanel.h"

namespace host {

namespace {

bool Overflows(const UIAnchor* a) {
    return a && a->Enabled() && a->Scrolling() && a->ScrollRange() > 0.f;
}

// In drawing order, so the last one found is the one on top.
template <class F>
void Walk(const GameObject& o, F&& found) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (auto* a = o.GetComponent<UIAnchor>(); Overflows(a)) found(*a);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const GameObject* child = o.Child(i)) Walk(*child, found);
}

}  // namespace

UIAnchor* UIScroller::At(Scene& scene, Vec2 point) {
    UIAnchor* top = nullptr;
    scene.ForEachRoot([&](GameObject& root) {
        Walk(root, [&](UIAnchor& a) {
            const auto* panel = a.Object().GetComponent<UIPanel>();
            auto rect = panel ? UIHitTest::PanelRect(*panel) : a.Clip();
            if (rect && rect->Contains(point)) top = &a;
        });
    });
    // Something drawn over the panel there (another panel) keeps the wheel.
    if (top) {
        const UIButton* b = UIHitTest::ButtonAt(scene, point);
        for (const GameObject* o = b ? &b->Object() : nullptr; o; o = o->Parent())
            if (o == &top->Object()) return top;
        if (b) return nullptr;
    }
    return top;
}

UIAnchor* UIScroller::Top(Scene& scene) {
    UIAnchor* top = nullptr;
    scene.ForEachRoot([&](GameObject& root) { Walk(root, [&](UIAnchor& a) { top = &a; }); });
    return top;
}

void UIScroller::Down(Scene& scene, Vec2 point) {
    panel_ = At(scene, point);
    start_ = last_ = point;
    down_ = true;
    dragging_ = false;
}

bool UIScroller::Move(Vec2 point) {
    UIAnchor* panel = panel_.Get();
    if (!down_ || !panel) return false;
    bool began = false;
    if (!dragging_ && std::hypot(point.x - start_.x, point.y - start_.y) > kDragSlop) {
        dragging_ = began = true;
        last_ = start_;
    }
    if (dragging_) {
        // The rows follow the finger: moving it up shows what lies further down.
        panel->ScrollBy(point.y - last_.y);
        last_ = point;
    }
    return began;
}

void UIScroller::Up() {
    down_ = false;
    dragging_ = false;
    panel_ = nullptr;
}

}  // namespace host
