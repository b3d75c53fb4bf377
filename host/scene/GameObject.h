#pragma once
// A scene object: name, tag, active flag, a transform in a parent/child tree,
// and its components. Objects are owned by their Scene and reached through
// raw pointers that stay valid until the end of the frame they are destroyed in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/BlockCache.h"
#include "host/scene/ChildList.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/ObjectId.h"

namespace host {

class Scene;

class GameObject : public BlockCache::Allocated {
public:
    GameObject(Scene& scene, ObjectId id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId Id() const { return id_; }
    Scene& GetScene() const { return *scene_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return active_; }
    // Kept up to date by SetActive and SetParent: it is asked for every
    // component every frame.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Marked for destruction this frame (freed at the end of it).
    bool IsDestroyed() const { return destroyed_; }
    // A template copy kept as an asset: never stepped, never in physics.
    bool IsTemplate() const { return template_; }

    // --- transform ---
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* Parent() const;
    // Keeps the world placement unless `keepWorld` is false. A null parent
    // makes the object a root.
    void SetParent(GameObject* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const;
    const ChildList& ChildIds() const { return children_; }
    void SetAsFirstSibling();
    void SetAsLastSibling();
    size_t SiblingIndex() const;
    // A child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsRemoved())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then depth first. Defined in host/Scene.h.
    template <class T>
    T* GetComponentInChildren() const;
    using ComponentList = std::vector<std::unique_ptr<Component>, BlockCache::Allocator<std::unique_ptr<Component>>>;
    const ComponentList& Components() const { return components_; }
    Component* Attach(std::unique_ptr<Component> component);

    // Marks this object and its children for destruction at the end of the frame.
    void Destroy();

private:
    friend class Scene;
    Scene* scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    void RefreshActive();

    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool template_ = false;
    bool childrenToCompact_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    ObjectId parent_{};
    // A bar made behind all others goes to the front in constant time.
    ChildList children_;
    ComponentList components_;
};

}  // namespace host
