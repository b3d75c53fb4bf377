#pragma once
// A panel widget: a group of widgets shown and hidden together. Shown is the
// object's own active flag, so hiding a panel hides (and stops) everything
// under it, and content authors the starting state with "active".
//
// A panel with a size is modal over its rectangle: while it is shown, a
// press inside it reaches only the buttons on the panel itself (drawn after
// it), never what lies under it (see UIHitTest).
#include "host/scene/Component.h"
#include "host/scene/Math.h"

namespace host {

class UIPanel : public ComponentOf<UIPanel> {
public:
    static constexpr std::string_view kTypeName = "UIPanel";

    void Show();
    void Hide();
    // The panel's own flag: a shown panel under a hidden parent still counts
    // as shown, and appears when the parent does.
    bool IsShown() const;

    // Logical pixels before the object's scale applies, centred on the
    // object; (0, 0): the panel takes no presses of its own.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

    void LoadFields(FieldReader& in) override;

private:
    Vec2 size_{};
};

}  // namespace host
