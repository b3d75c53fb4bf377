#include "host/ui/UIScroller.h"

#include <cmath>

#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIPanel.h"

namespace host {

namespace {

UIAnchor* Overflowing(const GameObject& o) {
    UIAnchor* a = o.GetComponent<UIAnchor>();
    return a && a->Enabled() && a->Scrolling() && a->ScrollRange() > 0.f ? a : nullptr;
}

// The last shown panel with a size, in drawing order: the one on top.
void TopPanel(const GameObject& o, const GameObject*& top) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (const auto* panel = o.GetComponent<UIPanel>(); panel && panel->Enabled() && UIHitTest::PanelRect(*panel))
        top = &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const GameObject* child = o.Child(i)) TopPanel(*child, top);
}

}  // namespace

UIAnchor* UIScroller::At(Scene& scene, Vec2 point) {
    // Only the panel itself, or what it holds, drawn top-most there.
    for (const GameObject* o = UIHitTest::ObjectAt(scene, point); o; o = o->Parent())
        if (UIAnchor* a = Overflowing(*o)) return a;
    return nullptr;
}

UIAnchor* UIScroller::Top(Scene& scene) {
    const GameObject* top = nullptr;
    scene.ForEachRoot([&](GameObject& root) { TopPanel(root, top); });
    return top ? Overflowing(*top) : nullptr;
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
