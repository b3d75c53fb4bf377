#pragma once
// Marks widgets that belong to the battlefield (the enemies' health bars):
// they and the widgets under them are drawn only within the field (see
// ScreenLayout), where the battlefield is, like the sprites they follow.
#include "host/scene/Component.h"

namespace host {

class UIClip : public ComponentOf<UIClip> {
public:
    static constexpr std::string_view kTypeName = "UIClip";
};

}  // namespace host
