#pragma once
// Scrolls the panels that overflow their region (see UIAnchor): the wheel
// over one, the arrow and page keys on the top one, and a drag on its rows.
// A press that moves further than kDragSlop is a drag: the button it went
// down on is let go without a click, so a scroll never presses what it
// started on.
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/UIAnchor.h"

namespace host {

class Scene;

class UIScroller {
public:
    // Logical pixels a press may wander and still be a press.
    static constexpr float kDragSlop = 8.f;

    // The overflowing panel that is, or holds, what is drawn top-most at a
    // point; the top panel shown when it overflows. Null otherwise: a panel
    // over it keeps the wheel and the keys.
    static UIAnchor* At(Scene& scene, Vec2 point);
    static UIAnchor* Top(Scene& scene);

    // The pointer's press, moves and release. Move returns true when the
    // press has just become a drag (its button is to be let go).
    void Down(Scene& scene, Vec2 point);
    bool Move(Vec2 point);
    void Up();
    bool Dragging() const { return dragging_; }

private:
    Ref<UIAnchor> panel_;
    Vec2 start_{}, last_{};
    bool down_ = false;
    bool dragging_ = false;
};

}  // namespace host
