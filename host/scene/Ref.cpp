#include "host/scene/Ref.h"

#include "host/scene/Scene.h"

namespace host {

ObjectRef::ObjectRef(GameObject* object) {
    if (object) {
        scene_ = &object->GetScene();
        id_ = object->Id();
    }
}

GameObject* ObjectRef::Get() const { return scene_ ? scene_->Find(id_) : nullptr; }

ComponentRefBase::ComponentRefBase(Component* component) { Reset(component); }

void ComponentRefBase::Reset(Component* component) {
    if (!component) {
        *this = ComponentRefBase{};
        return;
    }
    scene_ = &component->GetScene();
    id_ = component->Object().Id();
    serial_ = component->Serial();
    ptr_ = component;
}

Component* ComponentRefBase::GetBase() const {
    if (!scene_ || !scene_->Find(id_)) return nullptr;
    // The object is alive, so the component's memory is too (removed
    // components are freed with their object).
    if (ptr_->IsRemoved() || ptr_->Serial() != serial_) return nullptr;
    return ptr_;
}

}  // namespace host
