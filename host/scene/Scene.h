#pragma once
// The scene: owns every object, runs the frame, and holds the services the
// game reaches through its objects (clock, random, log, physics, ...).
//
// One frame, in this order (Step):
//   1. the clock advances by frame time x time scale;
//   2. activity notices: components that asked for them and whose liveness
//      changed since the last frame (made, enabled or disabled, their object
//      or a parent switched on or off) hear OnBecameInactive or
//      OnBecameActive, in the order the changes came; changes made by these
//      handlers are told in the next frame;
//   3. Start() of components created since the last frame;
//   4. contacts: collider poses are synced, the trigger world steps, and
//      contact start / stay are dispatched to both sides (skipped while the
//      time scale is 0);
//   5. the per-frame steps of live components, in creation order;
//   6. delayed calls that are due, in due order;
//   7. routines that are due, in the order they were started;
//   8. destruction: everything destroyed this frame is freed.
// While the time scale is 0 the clock stands still: contacts, delayed calls
// and routines (even those waiting for the next frame) halt; steps still run,
// with a frame time of 0. An object destroyed during a frame still resolves
// until step 8, but gets no more contacts, delayed calls or routine steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/scene/GameObject.h"
#include "host/scene/KeptAcrossScenes.h"
#include "host/system/Log.h"
#include "host/physics/PhysicsWorld.h"
#include "host/system/Random.h"
#include "host/scene/Ref.h"
#include "host/scene/Routine.h"

namespace host {

class PhysicsWorld;
class Collider;
class TemplateRef;

struct SceneOptions {
    uint64_t seed = 1;
};

class Scene {
public:
    explicit Scene(SceneOptions options = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object kept as an asset (a template): never stepped, never in physics.
    GameObject& CreateTemplateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Find(ObjectId id) const;
    // First live root object with this name (template objects excluded).
    GameObject* FindRoot(std::string_view name) const;
    // A root by name, then its children by name: "UI/Settings/Close".
    GameObject* FindPath(std::string_view path) const;
    // Every live root object (template objects excluded), for a renderer
    // that walks the whole scene. Slot order, not creation order.
    void ForEachRoot(const std::function<void(GameObject&)>& fn) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    size_t LiveObjectCount() const;

    // Copies of a template. As a child: the template's position, rotation and
    // scale become local values relative to `parent`. In the world: placed at
    // `position`/`rotation` with no parent. References inside the template
    // point into the new copy.
    GameObject* Instantiate(const GameObject& original, GameObject* parent);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation);
    GameObject* Instantiate(const TemplateRef& tpl, GameObject* parent);
    GameObject* Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation);
    // Copies several trees at once, so that references between them are
    // remapped and every Awake sees all of them. Returns the new roots.
    std::vector<GameObject*> InstantiateAll(const std::vector<GameObject*>& roots);
    // The same, with `place` applied to each new root before any Awake.
    std::vector<GameObject*> InstantiateAll(const std::vector<GameObject*>& roots,
                                            const std::function<void(GameObject&)>& place);

    // --- the frame ---
    void Step(float frameTime);
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    float DeltaTime() const { return deltaTime_; }          // scaled
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double Time() const { return clock_; }                  // scaled seconds since start
    // Seconds of frame time since start, whatever the time scale: the time
    // the game has been running for its player.
    double UnscaledTime() const { return unscaledClock_; }
    uint64_t FrameCount() const { return frame_; }

    // Calls `fn` after `seconds` of scaled time, unless `owner` is gone by then.
    void Invoke(Component& owner, float seconds, std::function<void()> fn);
    size_t PendingInvokeCount() const { return invokes_.size(); }

    void StartRoutine(Component& owner, Routine routine);
    void StopAllRoutines(const Component& owner);
    size_t RunningRoutineCount(const Component& owner) const;

    // --- services ---
    Log& GetLog() { return *log_; }
    Random& Rand() { return random_; }
    PhysicsWorld& Physics() { return *physics_; }
    // Asks the host to end the application; the runner checks it.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Asks the host to end this game and start it afresh from its files (a
    // quit, after which the runner builds the scene again).
    void RequestRestart() {
        quitRequested_ = true;
        restartRequested_ = true;
    }
    bool RestartRequested() const { return restartRequested_; }
    bool IsDebugBuild() const;

    // Other services (audio, widgets, ...) are created on first use and live
    // as long as the scene.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end())
            it = services_.emplace(std::type_index(typeid(T)), std::make_shared<T>(*this)).first;
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* TryService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Replaces the log (for example with one that also writes a file).
    void SetLog(std::shared_ptr<Log> log) {
        log_ = std::move(log);
        kept_->SetLog(log_);
    }
    // What this launch keeps across scene changes (see KeptAcrossScenes).
    KeptAcrossScenes& Kept() { return *kept_; }
    std::shared_ptr<KeptAcrossScenes> ShareKept() const { return kept_; }
    // Takes over what the scene this one replaces kept; call before the
    // scene is built, so that its objects find it as they wake.
    void TakeOverKept(std::shared_ptr<KeptAcrossScenes> kept) {
        if (!kept) return;
        kept_ = std::move(kept);
        kept_->SetLog(log_);
    }
    // Tears down every object now (used by the destructor and by tests).
    void Clear();

    // A component that becomes live before its first Start.
    void QueueStart(Component& c) { pendingStarts_.push_back(EntryOf(c)); }
    // A component whose liveness may have changed: told in the next frame's
    // activity notices, if it asked for them.
    void QueueActivityChange(Component& c);


private:
    friend class GameObject;
    friend class Component;
    friend class ObjectRef;
    friend class ComponentRefBase;

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    // Holds the object id too, so liveness is checked without touching
    // memory that may have been freed.
    struct StepEntry {
        Component* component;
        ObjectId object;
        uint64_t serial;
    };
    struct InvokeEntry {
        double due;
        uint64_t seq;
        ComponentRefBase owner;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        StepEntry owner;
        double wakeAt;
        uint64_t wakeFrame;  // used when waiting for a frame
        bool waitFrame;
    };

    GameObject& NewObject(std::string name, GameObject* parent, bool asTemplate);
    void Adopt(GameObject& object, Component& c);
    void MarkDestroyed(GameObject& object);
    void MarkRemoved(Component& c);
    void FreeObject(ObjectId id);
    void RunActivityNotices();
    void RunStarts();
    void RunContacts();
    void RunSteps(float dt);
    static bool InvokeLater(const InvokeEntry& a, const InvokeEntry& b);
    void RunInvokes();
    void RunRoutines();
    void FlushDestroyed();
    // After a routine was resumed (or started): schedule it or drop it.
    bool Reschedule(RoutineEntry& e);
    // False when the routine was stopped while it ran (its frame is gone).
    bool ResumeRoutine(RoutineEntry& e);
    bool Alive(const StepEntry& e) const;
    StepEntry EntryOf(Component& c) const { return {&c, c.object_->id_, c.serial_}; }
    void Register(Component& c);
    // Original to copy, sorted by the original's id once the trees are cloned;
    // an original copied twice in one go maps to its later copy.
    struct CloneEntry {
        ObjectId original;
        ObjectId copy;
        uint32_t order;
    };
    using CloneMap = std::vector<CloneEntry>;
    GameObject* CloneTree(const GameObject& original, GameObject* parent, CloneMap& map);
    // Copies `originals` into `copies` (as many); see InstantiateAll.
    void CloneAll(std::span<GameObject* const> originals, std::span<GameObject*> copies,
                  const std::function<void(GameObject&)>& place);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSerial_ = 1;
    std::vector<StepEntry> steps_;
    std::vector<StepEntry> pendingStarts_;
    std::vector<StepEntry> activityChanges_, activityScratch_;
    std::vector<ObjectId> destroyQueue_;
    // Parents that lost children in this flush; their lists are compacted once
    // at its end, so freeing many siblings costs one pass, not one per sibling.
    std::vector<ObjectId> parentsToCompact_;
    std::vector<Component*> removedComponents_;
    std::vector<InvokeEntry> invokes_;  // a min-heap on (due, seq)
    uint64_t invokeSeq_ = 0;
    std::vector<RoutineEntry> routines_;
    struct Running {
        Routine::Handle handle;
        StepEntry owner;
        bool stop;
    };
    std::vector<Running> running_;  // the routines resumed right now, innermost last
    std::vector<StepEntry> colliders_;
    // Objects and components freed since steps_ and colliders_ were swept.
    size_t staleEntries_ = 0;
    static constexpr size_t kSweepShare = 8, kSweepFloor = 256;
    // Reused every frame so that a steady frame allocates nothing here.
    std::vector<ContactPair> beganScratch_, stayedScratch_;
    std::vector<InvokeEntry> dueScratch_;
    // Kept between copies so that an effect made every frame allocates
    // nothing here; a copy made by an Awake takes its own.
    CloneMap cloneMap_;
    std::vector<GameObject*> cloneAll_;
    std::vector<StepEntry> startsScratch_;

    float timeScale_ = 1.f;
    float deltaTime_ = 0.f;
    float unscaledDelta_ = 0.f;
    double clock_ = 0.0;
    double unscaledClock_ = 0.0;
    uint64_t frame_ = 0;
    bool quitRequested_ = false;
    bool restartRequested_ = false;
    bool clearing_ = false;

    std::shared_ptr<Log> log_;
    std::shared_ptr<KeptAcrossScenes> kept_;
    Random random_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (ObjectId id : children_)
        if (GameObject* c = scene_->Find(id))
            if (T* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace host
