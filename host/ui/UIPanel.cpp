#include "host/ui/UIPanel.h"

#include "host/scene/GameObject.h"

namespace host {

void UIPanel::Show() { Object().SetActive(true); }

void UIPanel::Hide() { Object().SetActive(false); }

bool UIPanel::IsShown() const { return Object().ActiveSelf(); }

}  // namespace host
