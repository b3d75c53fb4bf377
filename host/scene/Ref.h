#pragma once
// Weak references: they tell whether an object (or component) still exists.
// An object destroyed this frame still resolves until the end of the frame.
#include <cstdint>

#include "host/scene/ObjectId.h"

namespace host {

class Scene;
class GameObject;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // null stays null
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return scene_ == o.scene_ && id_ == o.id_; }
    ObjectId Id() const { return id_; }
    Scene* GetScene() const { return scene_; }

private:
    Scene* scene_ = nullptr;
    ObjectId id_;
};

class ComponentRefBase {
public:
    ComponentRefBase() = default;
    explicit ComponentRefBase(Component* component);
    Component* GetBase() const;
    ObjectId ObjectIdOf() const { return id_; }
    Scene* GetScene() const { return scene_; }
    bool SameAs(const ComponentRefBase& o) const { return scene_ == o.scene_ && id_ == o.id_ && serial_ == o.serial_; }
    // Points at another component (null clears).
    void Reset(Component* component);

private:
    Scene* scene_ = nullptr;
    ObjectId id_;
    uint64_t serial_ = 0;
    Component* ptr_ = nullptr;
};

template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    Ref(T* component) : ComponentRefBase(component) {}
    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return SameAs(o); }
    Ref& operator=(T* component) {
        Reset(component);
        return *this;
    }
};

}  // namespace host
