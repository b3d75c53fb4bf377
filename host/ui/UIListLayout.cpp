/*
 * Spaces the visible children of an object evenly along a step vector.
 */
#include "host/ui/UIListLayout.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace host {

void UIListLayout::Arrange() {
    GameObject& self = Object();
    float slot = 0.f;
    for (ObjectId id : self.ChildIds()) {
        GameObject* child = GetScene().Find(id);
        if (!child || child->IsDestroyed() || !child->ActiveSelf()) continue;
        child->SetLocalPosition({start_.x + step_.x * slot, start_.y + step_.y * slot, start_.z + step_.z * slot});
        // Advances only past a placed child: with a step of -100 and the second of three hidden,
        // the others sit at 0 and -100, leaving no gap.
        slot += 1.f;
    }
}

void UIListLayout::LoadFields(FieldReader& in) {
    in.Vector("start", start_);
    in.Vector("step", step_);
}

}  // namespace host
