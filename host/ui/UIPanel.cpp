/*
 * Shows and hides a panel through its object's active flag, keeping no state of its own that could
 * disagree with it.
 */
#include "host/ui/UIPanel.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace host {

void UIPanel::Show() { Object().SetActive(true); }

void UIPanel::Hide() { Object().SetActive(false); }

bool UIPanel::IsShown() const { return Object().ActiveSelf(); }

void UIPanel::LoadFields(FieldReader& in) {
    Vec3 size{};
    if (!in.Vector("size", size)) return;
    // A refused size leaves the earlier one.
    if (!(size.x > 0.f && size.y > 0.f))
        in.Error("size", "must be a width and a height above 0");
    else
        size_ = {size.x, size.y};
}

}  // namespace host
