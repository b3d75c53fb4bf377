#pragma once
// A panel widget: a group of widgets shown and hidden together. Shown is the
// object's own active flag, so hiding a panel hides (and stops) everything
// under it, and content authors the starting state with "active".
#include "host/scene/Component.h"

namespace host {

class UIPanel : public ComponentOf<UIPanel> {
public:
    static constexpr std::string_view kTypeName = "UIPanel";

    void Show();
    void Hide();
    // The panel's own flag: a shown panel under a hidden parent still counts
    // as shown, and appears when the parent does.
    bool IsShown() const;
};

}  // namespace host
