#pragma once
// The base of everything attached to a scene object. The scene calls the
// hooks below; game code never calls them itself.
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/scene/BlockCache.h"
#include "host/scene/Ref.h"

namespace host {

class GameObject;
class Scene;
class FieldReader;
class RefVisitor;
class Collider;
class Routine;

class Component : public BlockCache::Allocated {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& Object() const { return *object_; }
    Scene& GetScene() const;

    // Removes this component (not its object) at the end of the frame. From
    // now on it gets no steps, contacts or routines, and references to it no
    // longer resolve.
    void Destroy();
    bool IsRemoved() const { return removed_; }
    uint64_t Serial() const { return serial_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Live means: not removed, enabled, and its object active in the hierarchy.
    bool IsLive() const;

    // Starts a timed routine owned by this component. Its first step runs now.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // The scene-registered name of this component type, for messages.
    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Authored fields, read from content. Called once on the template copy.
    virtual void LoadFields(FieldReader&) {}
    // Every ObjectRef / Ref<T> field, so copies of a template can point into
    // the copy instead of the template.
    virtual void VisitRefs(RefVisitor&) {}

protected:
    // Called when the object is created, after every component of the whole
    // copy exists and its references are set.
    virtual void Awake() {}
    // Called once before the component's first step (at the start of the
    // frame after it was created).
    virtual void Start() {}
    // The per-frame step; only called for components that asked for it with
    // WantsStep(). `dt` is the scaled frame time.
    virtual void Update(float) {}
    virtual void OnContactStart(Collider& /*mine*/, Collider& /*other*/) {}
    virtual void OnContactStay(Collider& /*mine*/, Collider& /*other*/) {}
    // Called when the component is freed at the end of the frame.
    virtual void OnDestroy() {}
    // The pair of activity notices, for components that asked for them with
    // WantsActivityNotices(). Live (IsLive) changes when the component is
    // enabled or disabled or its object or a parent of it is switched on or
    // off; the scene tells the change at the start of the next frame, before
    // the starts (see Scene), and only when the component's liveness then
    // differs from what it was last told. A component that is live when it is
    // made hears OnBecameActive before its Start. A component removed or
    // freed in the meantime hears nothing more (OnDestroy says it all).
    virtual void OnBecameActive() {}
    virtual void OnBecameInactive() {}
    // Colliders are synced into the physics world every frame. Asked of
    // every component made, so it must be cheaper than a dynamic_cast.
    virtual bool IsCollider() const { return false; }

    void WantsStep() { wantsStep_ = true; }
    // Usually asked in the constructor; asked later, the next frame tells
    // the component whether it is live.
    void WantsActivityNotices();

    Component(const Component& o)
        : enabled_(o.enabled_), wantsStep_(o.wantsStep_), wantsActivity_(o.wantsActivity_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Scene;
    friend class GameObject;
    GameObject* object_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool wantsStep_ = false;
    bool removed_ = false;
    bool started_ = false;
    bool destroyCalled_ = false;
    bool wantsActivity_ = false;
    bool toldLive_ = false;         // what the last activity notice said
    bool activityQueued_ = false;   // waits in the scene's list of changes
    // Set once a routine has been started for it: only such a component can
    // have one to stop, so freeing the many that never did (damage numbers,
    // bullets) skips the search through every routine of the scene.
    bool hadRoutine_ = false;
};

// Gives a component class its type name and copy operation.
//   class Mover : public host::ComponentOf<Mover> { static constexpr std::string_view kTypeName = "Mover"; ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::string_view TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace host
