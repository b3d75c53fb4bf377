#pragma once
// Which button a press reaches. Widgets are drawn in the order of the object
// tree (roots in the scene's order, each object before its children), so the
// last one containing a point is the one seen there. A press goes to that
// button only: a button under another, or under a shown panel with a size
// (a modal panel), is out of reach, and so is what a scrolled panel holds
// outside its view. The window's pointer, the keys and the
// runner's actions all ask here, so what a press does is what is drawn.
#include <optional>

#include "host/scene/Math.h"
#include "host/ui/ScreenRect.h"

namespace host {

class GameObject;
class Scene;
class UIButton;
class UIPanel;

class UIHitTest {
public:
    // A button with neither a size nor a scale still gets something to press.
    static constexpr float kDefaultButtonWidth = 120.f;
    static constexpr float kDefaultButtonHeight = 60.f;

    // The button drawn top-most at a logical point; null when a modal panel
    // or nothing pressable is top-most there. The button may still refuse
    // the press (not interactable).
    static UIButton* ButtonAt(Scene& scene, Vec2 point);
    // The button or modal panel drawn top-most there; null over neither.
    static const GameObject* ObjectAt(Scene& scene, Vec2 point);
    // What keeps a press at the button's centre from reaching it: the panel
    // or button drawn over it there (for a button on a modal panel, that
    // panel; for one scrolled out of its panel's view, what is drawn there,
    // else that panel). Null when the press would reach it (a hidden button
    // is not covered: it refuses presses by itself).
    static const GameObject* CoveredBy(Scene& scene, const UIButton& button);

    // The area a button takes presses in: its authored size, else its
    // object's scale when that is not 1 (a row's buy button), else the
    // default; the object's scale applies to an authored size.
    static ScreenRect ButtonRect(const UIButton& button);
    // A panel's modal area; nothing when it has no size.
    static std::optional<ScreenRect> PanelRect(const UIPanel& panel);
};

}  // namespace host
