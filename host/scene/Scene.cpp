#include "host/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "host/physics/Collider.h"
#include "host/content/FieldReader.h"
#include "host/physics/PhysicsWorld.h"
#include "host/scene/Template.h"

namespace host {

Scene::Scene(SceneOptions options)
    : log_(std::make_shared<Log>()),
      kept_(std::make_shared<KeptAcrossScenes>()),
      random_(options.seed),
      physics_(std::make_unique<PhysicsWorld>()) {
    kept_->SetLog(log_);
    slots_.reserve(1024);
}

// Clearing here, before the members are torn down, lets the OnDestroy handlers still use the
// scene.
Scene::~Scene() { Clear(); }

void Scene::Clear() {
    clearing_ = true;
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    for (auto& slot : slots_)
        if (slot.object)
            for (auto& c : slot.object->components_)
                if (!c->destroyCalled_) {
                    c->removed_ = true;
                    c->destroyCalled_ = true;
                    c->OnDestroy();
                }
    // Slots stay (empty, with new generations) so that no handle from before
    // ever resolves to an object made after.
    freeSlots_.clear();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.object) {
            slot.object.reset();
            if (++slot.generation == 0) slot.generation = 1;
        }
        freeSlots_.push_back(i);
    }
    steps_.clear();
    activityChanges_.clear();
    staleEntries_ = 0;
    pendingStarts_.clear();
    destroyQueue_.clear();
    removedComponents_.clear();
    colliders_.clear();
    services_.clear();
    clearing_ = false;
}

// ---------------------------------------------------------------- objects

GameObject& Scene::NewObject(std::string name, GameObject* parent, bool asTemplate) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
    GameObject& obj = *slot.object;
    obj.template_ = asTemplate;
    if (parent) {
        obj.parent_ = parent->id_;
        obj.parentObject_ = parent;
        parent->children_.push_back(obj.id_);
        obj.RefreshActive();
    }
    return obj;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, parent ? parent->template_ : false);
}

GameObject& Scene::CreateTemplateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject* Scene::FindPath(std::string_view path) const {
    // With "UI/Bar/Fill" the root looked up is "UI" and "Bar/Fill" is left to GameObject::Find.
    // Without a slash, find gives npos and substr(0, npos) is the whole path.
    const size_t slash = path.find('/');
    GameObject* object = FindRoot(path.substr(0, slash));
    if (object && slash != std::string_view::npos) object = object->Find(path.substr(slash + 1));
    return object;
}

GameObject* Scene::Find(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // A reused slot carries a higher generation than the old handle, so the handle gives null and
    // not the new occupant.
    if (!s.object || s.generation != id.generation) return nullptr;
    return s.object.get();
}

GameObject* Scene::FindRoot(std::string_view name) const {
    // The walk is in slot order, which is not creation order once slots have been reused; with two
    // roots of the same name the lower slot wins.
    for (auto& s : slots_)
        if (s.object && !s.object->template_ && s.object->parent_.IsNull() && !s.object->destroyed_ &&
            s.object->name_ == name)
            return s.object.get();
    return nullptr;
}

// The callback must not create objects: a new slot may reallocate slots_ under this loop.
void Scene::ForEachRoot(const std::function<void(GameObject&)>& fn) const {
    for (auto& s : slots_)
        if (s.object && !s.object->template_ && s.object->parent_.IsNull() && !s.object->destroyed_) fn(*s.object);
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Activity is not looked at, so switched-off objects are found too.
    for (auto& s : slots_)
        if (s.object && !s.object->template_ && !s.object->destroyed_ && s.object->tag_ == tag)
            out.push_back(s.object.get());
    return out;
}

size_t Scene::LiveObjectCount() const {
    size_t n = 0;
    // An object marked for destruction still counts until the flush at the end of the frame frees
    // it.
    for (auto& s : slots_)
        if (s.object && !s.object->template_) ++n;
    return n;
}

void Scene::Adopt(GameObject& object, Component& c) {
    c.object_ = &object;
    // Serials are not reused within a scene, which lets an entry or reference tell its component
    // from a later one at the same address.
    c.serial_ = nextSerial_++;
    // Components of a template enter none of the frame's lists, which is what keeps them from
    // being started, stepped or synced with physics.
    if (!object.template_) Register(c);
}

void Scene::Register(Component& c) {
    StepEntry e = EntryOf(c);
    if (c.IsCollider()) colliders_.push_back(e);
    if (c.wantsStep_) steps_.push_back(e);
    pendingStarts_.push_back(e);
    QueueActivityChange(c);
}

void Scene::QueueActivityChange(Component& c) {
    if (!c.wantsActivity_ || c.activityQueued_ || c.removed_ || c.object_->IsTemplate()) return;
    c.activityQueued_ = true;
    activityChanges_.push_back(EntryOf(c));
}

bool Scene::Alive(const StepEntry& e) const {
    // A live object keeps all its components' memory, removed ones included.
    return Find(e.object) && !e.component->removed_ && e.component->serial_ == e.serial;
}

// --------------------------------------------------------------- templates

GameObject* Scene::CloneTree(const GameObject& original, GameObject* parent, CloneMap& map) {
    GameObject& copy = NewObject(original.name_, parent, parent ? parent->template_ : false);
    // The fields are written directly and not through the setters, as the new copy has no children
    // or watcher that would have to be told.
    copy.tag_ = original.tag_;
    copy.active_ = original.active_;
    copy.RefreshActive();
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    // The third value is the map's size before the push, so entries are numbered 0, 1, 2 in
    // copying order. EntryLess uses it to break ties.
    map.push_back({original.id_, copy.id_, static_cast<uint32_t>(map.size())});
    copy.components_.reserve(original.components_.size());
    copy.children_.reserve(original.children_.size());
    for (auto& c : original.components_) {
        if (c->removed_) continue;
        std::unique_ptr<Component> clone = c->Clone();
        clone->removed_ = false;
        // The original may have started long ago; with the flag reset, the copy gets a Start of
        // its own.
        clone->started_ = false;
        Component& ref = *clone;
        // Stored without Adopt, which would register it at once. CloneAll registers the copies
        // after their references have been remapped.
        copy.components_.push_back(std::move(clone));
        ref.object_ = &copy;
        ref.serial_ = nextSerial_++;
    }
    // Children are read by id: cloning may grow slots_, but objects stay put,
    // and only the copies gain children.
    for (size_t i = 0; i < original.children_.size(); ++i)
        if (GameObject* child = Find(original.children_[i]))
            if (!child->destroyed_) CloneTree(*child, &copy, map);
    return &copy;
}

namespace {

bool IdLess(ObjectId a, ObjectId b) { return a.index != b.index ? a.index < b.index : a.generation < b.generation; }

template <class Entry>
bool EntryLess(const Entry& a, const Entry& b) {
    // std::sort is not stable, so the copying order has to be part of the key when one original
    // was cloned several times in a call.
    if (a.original != b.original) return IdLess(a.original, b.original);
    return a.order < b.order;
}

// Points the references of a fresh copy into the copy itself.
template <class Entry>
class RemapVisitor : public RefVisitor {
public:
    // `map` is sorted by the originals' ids, then by the order of copying.
    RemapVisitor(Scene& scene, std::span<const Entry> map) : scene_(scene), map_(map) {}
    void Visit(ObjectRef& ref) override {
        // A reference to something outside the copied trees has no entry in the map and goes on
        // pointing where it did.
        if (const ObjectId* to = CopyOf(ref.Id())) ref = ObjectRef(scene_.Find(*to));
    }
    void Visit(ComponentRefBase& ref) override {
        const ObjectId* to = CopyOf(ref.ObjectIdOf());
        if (!to) return;
        // The old object is still needed here: the component's place is counted on it and then
        // looked up on the copy.
        GameObject* oldObj = scene_.Find(ref.ObjectIdOf());
        GameObject* newObj = scene_.Find(*to);
        Component* old = ref.GetBase();
        if (!oldObj || !newObj || !old) return;
        // The same component position on the copy (removed ones were skipped).
        size_t pos = 0;
        // With components Sprite, a removed one and Label, a reference to Label counts to 1, and
        // the copy holds Sprite and Label, so index 1 is the match.
        for (auto& c : oldObj->Components()) {
            if (c->IsRemoved()) continue;
            if (c.get() == old) break;
            ++pos;
        }
        ref.Reset(pos < newObj->Components().size() ? newObj->Components()[pos].get() : nullptr);
    }

private:
    const ObjectId* CopyOf(ObjectId original) const {
        // upper_bound lands just past the last entry for the id, so the entry before it is the
        // latest copy. If A was copied to A1 and then to A2, the answer is A2.
        auto it = std::upper_bound(map_.begin(), map_.end(), original,
                                   [](ObjectId id, const auto& entry) { return IdLess(id, entry.original); });
        if (it == map_.begin() || std::prev(it)->original != original) return nullptr;
        return &std::prev(it)->copy;
    }
    Scene& scene_;
    std::span<const Entry> map_;
};

void CollectTree(Scene& scene, GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children, and this order later becomes the order of registration
    // and of Awake.
    out.push_back(&root);
    for (ObjectId id : root.ChildIds())
        if (GameObject* c = scene.Find(id)) CollectTree(scene, *c, out);
}

}  // namespace

std::vector<GameObject*> Scene::InstantiateAll(const std::vector<GameObject*>& roots) {
    return InstantiateAll(roots, nullptr);
}

// The roots are copied as one set, so a reference from one root's tree into another's ends up
// between the two copies.
std::vector<GameObject*> Scene::InstantiateAll(const std::vector<GameObject*>& roots,
                                               const std::function<void(GameObject&)>& place) {
    std::vector<GameObject*> newRoots(roots.size());
    CloneAll(roots, newRoots, place);
    return newRoots;
}

void Scene::CloneAll(std::span<GameObject* const> originals, std::span<GameObject*> copies,
                     const std::function<void(GameObject&)>& place) {
    // The map is moved out of its member for its storage, and so that a nested call made from an
    // Awake works on a map of its own. `copies` must have room for as many entries as `originals`.
    CloneMap map = std::move(cloneMap_);
    map.clear();
    for (size_t i = 0; i < originals.size(); ++i) {
        GameObject* copy = CloneTree(*originals[i], nullptr, map);
        copy->template_ = false;
        copies[i] = copy;
    }
    std::sort(map.begin(), map.end(), EntryLess<CloneEntry>);
    std::vector<GameObject*> all = std::move(cloneAll_);
    all.clear();
    for (GameObject* r : copies) CollectTree(*this, *r, all);
    // References can be remapped only now that every tree has been cloned, since one may point
    // forward to an object copied later.
    RemapVisitor<CloneEntry> remap(*this, map);
    for (GameObject* o : all) {
        o->template_ = false;
        for (auto& c : o->components_) c->VisitRefs(remap);
    }
    cloneMap_ = std::move(map);  // not needed from here on; an Awake may copy again
    // Registering comes before any Awake: a component that an Awake adds through Adopt registers
    // itself, and would be entered twice if this loop ran afterwards.
    for (GameObject* o : all)
        for (auto& c : o->components_) Register(*c);  // serials were issued by CloneTree
    // Placed before any Awake, so that Awake (and colliders entering the
    // world) see the copy where it will be.
    if (place)
        for (GameObject* r : copies) place(*r);
    for (GameObject* o : all) {
        if (!Find(o->id_)) continue;
        // Components added by an earlier Awake are not awoken twice: walk by index.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->removed_) c->Awake();
        }
    }
    // The emptied list goes back to its member to keep its capacity for the next copy.
    all.clear();
    cloneAll_ = std::move(all);
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    // The cast only serves the span's element type; CloneAll reads the originals and does not
    // change them.
    GameObject* const originals[] = {const_cast<GameObject*>(&original)};
    GameObject* copy = nullptr;
    CloneAll(originals, std::span(&copy, 1), [parent](GameObject& made) {
        // With keepWorld false the copy keeps the original's local placement, now relative to the
        // new parent. Start has not run when the caller gets the copy; it waits for the next
        // RunStarts.
        if (parent) made.SetParent(parent, false);
    });
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    GameObject* const originals[] = {const_cast<GameObject*>(&original)};
    GameObject* copy = nullptr;
    CloneAll(originals, std::span(&copy, 1), [&](GameObject& made) {
        // The copy is a root at this point, so its local values are its world values. Scale stays
        // that of the original.
        made.SetLocalPosition(position);
        made.SetLocalRotation(rotation);
    });
    return copy;
}

GameObject* Scene::Instantiate(const TemplateRef& tpl, GameObject* parent) {
    GameObject* root = tpl.Root();
    // A debug build stops here; with NDEBUG the caller gets null.
    assert(root && "instantiating an unresolved template");
    return root ? Instantiate(*root, parent) : nullptr;
}

GameObject* Scene::Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation) {
    GameObject* root = tpl.Root();
    assert(root && "instantiating an unresolved template");
    return root ? Instantiate(*root, position, rotation) : nullptr;
}

// ------------------------------------------------------------ destruction

void Scene::MarkDestroyed(GameObject& object) {
    // The early return means an object destroyed twice, or after its parent, is queued once.
    if (object.destroyed_) return;
    object.destroyed_ = true;
    destroyQueue_.push_back(object.id_);
    for (ObjectId id : object.children_)
        if (GameObject* c = Find(id)) MarkDestroyed(*c);
}

// The component's routines stop at once, but its OnDestroy waits for FlushDestroyed or FreeObject.
void Scene::MarkRemoved(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    removedComponents_.push_back(&c);
    StopAllRoutines(c);
}

void Scene::FreeObject(ObjectId id) {
    GameObject* obj = Find(id);
    if (!obj) return;
    for (auto& c : obj->components_) {
        if (!c->removed_) {
            c->removed_ = true;
            StopAllRoutines(*c);
        }
        if (!c->destroyCalled_) {
            c->destroyCalled_ = true;
            c->OnDestroy();
        }
    }
    if (GameObject* parent = Find(obj->parent_); parent && !parent->childrenToCompact_) {
        parent->childrenToCompact_ = true;
        parentsToCompact_.push_back(parent->id_);
    }
    // Children were queued with their parent; free them first so that none
    // outlives it even if it was queued later.
    std::vector<ObjectId> children(obj->children_.begin(), obj->children_.end());
    for (ObjectId c : children) FreeObject(c);
    if (TransformWatcher* w = obj->watcher_) w->TransformGone(*obj, obj->watcherTag_);
    Slot& slot = slots_[id.index];
    slot.object.reset();
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id.index);
}

void Scene::FlushDestroyed() {
    // OnDestroy of a removed component runs now; its memory goes with its object.
    std::vector<Component*> removed;
    removed.swap(removedComponents_);
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue_);
    for (Component* c : removed) {
        if (c->object_->destroyed_ || c->destroyCalled_) continue;  // FreeObject calls it
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    for (ObjectId id : queue) FreeObject(id);
    for (ObjectId id : parentsToCompact_) {
        GameObject* parent = Find(id);
        if (!parent) continue;  // freed in the same flush
        parent->childrenToCompact_ = false;
        auto& sib = parent->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [this](ObjectId c) { return !Find(c); }), sib.end());
    }
    parentsToCompact_.clear();
    if (removed.empty() && queue.empty()) return;
    staleEntries_ += removed.size() + queue.size();
    auto dead = [this](const StepEntry& e) { return !Alive(e); };
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), dead), pendingStarts_.end());
    // The step and collider lists skip what is gone as they go; they are
    // swept once gone entries are a good share of them, not at every frame
    // in which something was freed.
    if (staleEntries_ * kSweepShare < steps_.size() + colliders_.size() + kSweepFloor) return;
    staleEntries_ = 0;
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), dead), steps_.end());
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), dead), colliders_.end());
}

// --------------------------------------------------------------- the frame

void Scene::Step(float frameTime) {
    unscaledDelta_ = frameTime;
    deltaTime_ = frameTime * timeScale_;
    clock_ += deltaTime_;
    unscaledClock_ += frameTime;
    ++frame_;
    RunActivityNotices();
    RunStarts();
    if (deltaTime_ > 0.f) RunContacts();
    RunSteps(deltaTime_);
    RunInvokes();
    RunRoutines();
    FlushDestroyed();
}

void Scene::RunActivityNotices() {
    if (activityChanges_.empty()) return;
    std::vector<StepEntry> changes = std::move(activityScratch_);
    changes.clear();
    changes.swap(activityChanges_);
    for (auto& e : changes) {
        if (!Alive(e)) continue;
        Component& c = *e.component;
        c.activityQueued_ = false;
        const bool live = c.IsLive();
        if (live == c.toldLive_) continue;
        c.toldLive_ = live;
        if (live)
            c.OnBecameActive();
        else
            c.OnBecameInactive();
    }
    changes.clear();
    activityScratch_ = std::move(changes);
}

void Scene::RunStarts() {
    // Start() may create objects; those start next frame. The list swapped
    // in keeps its room, so a frame after many new objects allocates nothing.
    std::vector<StepEntry> starts = std::move(startsScratch_);
    starts.clear();
    starts.swap(pendingStarts_);
    for (auto& e : starts) {
        if (!Alive(e)) continue;
        Component& c = *e.component;
        // A component can be queued more than once, for example after being switched off and on,
        // but starts once.
        if (c.started_) continue;
        // Not live yet: it is queued again when its object or itself is
        // switched on.
        if (!c.object_->ActiveInHierarchy() || !c.enabled_) continue;
        c.started_ = true;
        c.Start();
    }
    starts.clear();
    startsScratch_ = std::move(starts);
}

void Scene::RunContacts() {
    // Transforms go to the physics world before it steps, so contacts reflect where objects stand
    // at the start of this frame, before its updates.
    for (auto& e : colliders_)
        if (Alive(e)) static_cast<Collider*>(e.component)->Sync(*physics_);
    physics_->Step();
    auto dispatch = [this](std::span<const ContactPair> pairs, bool began) {
        for (const ContactPair& p : pairs) {
            auto* a = reinterpret_cast<Collider*>(physics_->UserData(p.a));
            auto* b = reinterpret_cast<Collider*>(physics_->UserData(p.b));
            // A handler earlier in this frame may have destroyed either side;
            // a pair that was whole when its turn came reaches both sides.
            if (!a || !b || !a->IsLive() || !b->IsLive()) continue;
            if (a->Object().IsDestroyed() || b->Object().IsDestroyed()) continue;
            for (int side = 0; side < 2; ++side) {
                Collider* mine = side == 0 ? a : b;
                Collider* other = side == 0 ? b : a;
                GameObject& obj = mine->Object();
                // Walked by index with the size read anew, because a handler may add components to
                // this object and move the vector's storage.
                for (size_t i = 0; i < obj.components_.size(); ++i) {
                    Component* c = obj.components_[i].get();
                    if (!c->IsLive()) continue;
                    if (began)
                        c->OnContactStart(*mine, *other);
                    else
                        c->OnContactStay(*mine, *other);
                }
            }
        }
    };
    // Copies: handlers may add or remove colliders, which the next Step sees.
    beganScratch_.assign(physics_->Began().begin(), physics_->Began().end());
    stayedScratch_.assign(physics_->Stayed().begin(), physics_->Stayed().end());
    // New contacts are reported before continuing ones.
    dispatch(beganScratch_, true);
    dispatch(stayedScratch_, false);
}

// How many steps ahead the components and their slots are fetched, and then
// their objects (from the slots fetched by then).
static constexpr size_t kStepPrefetchFar = 16;
static constexpr size_t kStepPrefetchNear = 8;

void Scene::RunSteps(float dt) {
    // Components created during the steps get their first step next frame.
    size_t n = steps_.size();
    for (size_t i = 0; i < n; ++i) {
        // Thousands of short-lived objects (a wall's damage numbers) lie all
        // over memory: ask early for what the steps a little ahead will read.
        // A prefetch never faults, so a freed component's address is harmless.
        if (i + kStepPrefetchFar < n) {
            const StepEntry& far = steps_[i + kStepPrefetchFar];
            __builtin_prefetch(far.component);
            if (far.object.index < slots_.size()) __builtin_prefetch(&slots_[far.object.index]);
        }
        if (i + kStepPrefetchNear < n) {
            const StepEntry& near = steps_[i + kStepPrefetchNear];
            if (near.object.index < slots_.size()) __builtin_prefetch(slots_[near.object.index].object.get());
        }
        StepEntry e = steps_[i];
        if (!Alive(e)) continue;
        Component& c = *e.component;
        if (!c.started_ || !c.IsLive()) continue;
        c.Update(dt);
    }
}

bool Scene::InvokeLater(const InvokeEntry& a, const InvokeEntry& b) {
    // The standard heap functions keep the largest element in front, so the comparison is reversed
    // to put the earliest call there. Of two calls due at 2.0 with seq 3 and 5, the one with 3
    // runs first.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Scene::Invoke(Component& owner, float seconds, std::function<void()> fn) {
    // The due time is in scaled seconds. A delay of 0 runs this frame if asked for before
    // RunInvokes, otherwise in the next frame whose clock moves. The owner is held weakly, so a
    // pending call does not keep it alive.
    invokes_.push_back({clock_ + static_cast<double>(seconds), invokeSeq_++, ComponentRefBase(&owner), std::move(fn)});
    std::push_heap(invokes_.begin(), invokes_.end(), InvokeLater);
}

// Scaled time is summed in floats of varying size; a call due "now" must not
// slip a frame because of the last bit.
static constexpr double kTimeEpsilon = 1e-6;

void Scene::RunInvokes() {
    if (deltaTime_ <= 0.f) return;  // a stopped clock halts every delayed call
    std::vector<InvokeEntry>& due = dueScratch_;
    due.clear();
    // A call due at 1.0 runs when the clock reads 0.9999999, since the epsilon lifts that past
    // 1.0. Due calls are gathered before any runs, as running one may push onto the heap.
    while (!invokes_.empty() && invokes_.front().due <= clock_ + kTimeEpsilon) {
        std::pop_heap(invokes_.begin(), invokes_.end(), InvokeLater);
        due.push_back(std::move(invokes_.back()));
        invokes_.pop_back();
    }
    // Calls made by these calls wait at least until the next frame.
    for (auto& e : due) {
        Component* owner = e.owner.GetBase();
        // The call of an owner that is gone is dropped, not postponed.
        if (!owner || owner->Object().IsDestroyed()) continue;
        e.fn();
    }
    due.clear();
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    owner.hadRoutine_ = true;
    RoutineEntry e{h, EntryOf(owner), 0.0, 0, false};
    if (ResumeRoutine(e) && Reschedule(e)) routines_.push_back(e);
}

bool Scene::ResumeRoutine(RoutineEntry& e) {
    // A routine may stop itself (or a routine that resumed it) while it runs;
    // such a frame is destroyed only once it has suspended again.
    Routine::Handle h = e.handle;
    // A routine may start another while it runs, so this is a stack: nested entries are popped
    // before resume returns, and back() is this routine's again. It is also the one place where
    // StopAllRoutines can find a routine still in its first stretch.
    running_.push_back({h, e.owner, false});
    h.resume();
    bool stopped = running_.back().stop;
    running_.pop_back();
    if (stopped) {
        h.destroy();
        e.handle = {};
        return false;
    }
    return true;
}

bool Scene::Reschedule(RoutineEntry& e) {
    auto& p = e.handle.promise();
    // A finished coroutine stays suspended at its final point, so its frame has to be destroyed by
    // hand.
    if (p.done || !Alive(e.owner)) {
        e.handle.destroy();
        e.handle = {};
        return false;
    }
    e.waitFrame = p.waitFrame;
    e.wakeFrame = frame_ + 1;
    // With the clock at 10.0, WaitSeconds(0.5) gives 10.5. For NextFrame this value is computed
    // too but not consulted.
    e.wakeAt = clock_ + static_cast<double>(p.waitSeconds);
    return true;
}

void Scene::RunRoutines() {
    if (deltaTime_ <= 0.f) return;  // a stopped clock halts every routine
    // Routines started during this phase ran their first step already and
    // wait for a later frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Alive must come before the owner pointer is followed. The routine of an object destroyed
        // this frame is not resumed again; its coroutine frame goes when the object is freed.
        if (!routines_[i].handle || !Alive(routines_[i].owner) || routines_[i].owner.component->Object().IsDestroyed()) continue;
        bool due = routines_[i].waitFrame ? frame_ >= routines_[i].wakeFrame
                                          : routines_[i].wakeAt <= clock_ + kTimeEpsilon;
        if (!due) continue;
        RoutineEntry e = routines_[i];  // resuming may grow the vector
        // A routine stopped while it ran comes back with no handle.
        if (ResumeRoutine(e)) Reschedule(e);
        routines_[i] = e;
    }
    // Entries are erased here, after the walk, so that indices stay valid while routines run.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](RoutineEntry& e) {
                                       if (!e.handle) return true;
                                       if (!Alive(e.owner)) {
                                           e.handle.destroy();
                                           return true;
                                       }
                                       return false;
                                   }),
                    routines_.end());
}

void Scene::StopAllRoutines(const Component& owner) {
    if (!owner.hadRoutine_) return;
    auto owned = [&](const StepEntry& o) { return o.component == &owner && o.serial == owner.serial_; };
    for (auto& r : running_)
        if (owned(r.owner)) r.stop = true;
    for (auto& e : routines_) {
        if (!e.handle || !owned(e.owner)) continue;
        bool isRunning = std::any_of(running_.begin(), running_.end(),
                                     [&](const Running& r) { return r.handle == e.handle; });
        if (!isRunning) e.handle.destroy();
        e.handle = {};
    }
}

// A routine still in its first stretch is not counted, because StartRoutine stores it after that.
size_t Scene::RunningRoutineCount(const Component& owner) const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e.handle && e.owner.component == &owner && e.owner.serial == owner.serial_) ++n;
    return n;
}

// Decided by whether NDEBUG was defined when this source was compiled, the same switch that turns
// the asserts above off.
bool Scene::IsDebugBuild() const {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}


}  // namespace host
