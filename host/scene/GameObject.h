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
#include "host/scene/TransformWatcher.h"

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
    // The world values are kept once worked out, until this object or one
    // above it moves, turns or is scaled: asked for many times a frame (by
    // the colliders, the target search, the health bars), they are worked out
    // once, and for an object that stands still not at all. A kept value is
    // the very one working it out again would give, bit for bit.
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // Changes whenever the world position, rotation or scale may have
    // changed, so that a reader can tell "as last time" without asking them.
    uint32_t TransformVersion() const { return transformVersion_; }
    // One watcher at most is told of this object's moves, with `tag`, until
    // it stops watching (null); it must stop before it is itself freed.
    void Watch(TransformWatcher* watcher, uint32_t tag = 0);
    TransformWatcher* Watcher() const { return watcher_; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* Parent() const { return parentObject_; }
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
    // Which world values are kept (kWorld*), and the world values themselves.
    // A value is only ever kept while the parent's is, so that a change
    // passed down may stop at the first object that keeps none of it.
    enum : uint8_t { kWorldPosition = 1, kWorldRotation = 2, kWorldScale = 4, kWorldAll = 7 };
    // This object's own local values changed: it loses `own`, everything
    // below it `below`.
    void LocalChanged(uint8_t own, uint8_t below);
    // Something above changed: the world values in `lost` are gone.
    void WorldChangedAbove(uint8_t lost);
    // Passes a change down to the children, if any of them keeps a value.
    void TellChildren(uint8_t lost);
    // Marks `what` kept, which a change above must now reach.
    void Keep(uint8_t what) const;
    // SetParent: a new chain above.
    void SetParentLink(GameObject* parent);

    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool template_ = false;
    bool childrenToCompact_ = false;
    mutable uint8_t kept_ = 0;  // kWorld* bits
    // Some child may keep a world value or a SetRotation (none does while false).
    mutable bool childrenKeep_ = false;
    // The last SetRotation: the world rotation asked for and the local one it
    // gave, valid while nothing above turns (SetRotation with the same world
    // rotation then gives the same local one without the sums).
    bool rotationAskedKept_ = false;
    // The same for SetPosition: valid while nothing above moves, turns or
    // is scaled.
    bool positionAskedKept_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1.f, 1.f, 1.f};
    Quat rotationAsked_{}, rotationGiven_{};
    Vec3 positionAsked_{}, positionGiven_{};
    uint32_t transformVersion_ = 0;
    TransformWatcher* watcher_ = nullptr;
    uint32_t watcherTag_ = 0;
    ObjectId parent_{};
    // The parent itself, which outlives its children: it frees them first.
    GameObject* parentObject_ = nullptr;
    // A bar made behind all others goes to the front in constant time.
    ChildList children_;
    ComponentList components_;
};

}  // namespace host
