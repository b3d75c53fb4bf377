#include "host/scene/GameObject.h"

#include "host/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

GameObject::GameObject(Scene& scene, ObjectId id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)) {}

void GameObject::RefreshActive() {
    GameObject* p = Parent();
    bool now = active_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components that waited for their object to become active start now.
    if (now && !template_)
        for (auto& c : components_)
            if (!c->started_ && !c->removed_) scene_->QueueStart(*c);
    for (auto& c : components_) scene_->QueueActivityChange(*c);
    for (ObjectId id : children_)
        if (GameObject* c = scene_->Find(id)) c->RefreshActive();
}

void GameObject::SetActive(bool active) {
    active_ = active;
    RefreshActive();
}

void GameObject::LocalChanged(uint8_t own, uint8_t below) {
    ++transformVersion_;
    kept_ &= static_cast<uint8_t>(~own);
    if (watcher_ && (own & kWorldPosition)) watcher_->TransformMoved(*this, watcherTag_);
    TellChildren(below);
}

void GameObject::WorldChangedAbove(uint8_t lost) {
    // What turns above makes the remembered SetRotation stale, kept or not;
    // any change above, the remembered SetPosition.
    if (lost & kWorldRotation) rotationAskedKept_ = false;
    if (lost & kWorldPosition) positionAskedKept_ = false;
    const uint8_t had = kept_ & lost;
    if (had == 0) return;  // nothing below keeps what this object does not
    ++transformVersion_;
    kept_ &= static_cast<uint8_t>(~had);
    // A watcher asks where the object is at once, which keeps its position:
    // every later move then reaches it here.
    if (watcher_ && (had & kWorldPosition)) watcher_->TransformMoved(*this, watcherTag_);
    TellChildren(had);
}

void GameObject::Watch(TransformWatcher* watcher, uint32_t tag) {
    watcher_ = watcher;
    watcherTag_ = tag;
}

void GameObject::TellChildren(uint8_t lost) {
    // Children that keep nothing are not visited: a crowd's markers and bar
    // parts, moved with their objects every frame, are seldom asked where
    // they are.
    if (!childrenKeep_) return;
    bool stillKeep = false;
    for (ObjectId id : children_)
        if (GameObject* c = scene_->Find(id)) {
            c->WorldChangedAbove(lost);
            stillKeep = stillKeep || c->kept_ != 0 || c->rotationAskedKept_ || c->positionAskedKept_;
        }
    childrenKeep_ = stillKeep;
}

void GameObject::Keep(uint8_t what) const {
    kept_ |= what;
    if (parentObject_) parentObject_->childrenKeep_ = true;
}

template <class T>
static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void GameObject::SetLocalPosition(Vec3 p) {
    // Held in place every frame (an attacking enemy), mostly where it stood.
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    LocalChanged(kWorldPosition, kWorldPosition);
}

void GameObject::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    LocalChanged(kWorldRotation, kWorldPosition | kWorldRotation);
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    LocalChanged(kWorldScale, kWorldPosition | kWorldScale);
}

Vec3 GameObject::Position() const {
    if (kept_ & kWorldPosition) return worldPosition_;
    GameObject* p = Parent();
    if (p) {
        // Kept only while the parent's is (see kept_): it is worked out first.
        p->Position();
        worldPosition_ = p->TransformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    Keep(kWorldPosition);
    return worldPosition_;
}

Quat GameObject::Rotation() const {
    if (kept_ & kWorldRotation) return worldRotation_;
    GameObject* p = Parent();
    worldRotation_ = p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
    Keep(kWorldRotation);
    return worldRotation_;
}

Vec3 GameObject::LossyScale() const {
    if (kept_ & kWorldScale) return worldScale_;
    GameObject* p = Parent();
    worldScale_ = p ? Scale(p->LossyScale(), localScale_) : localScale_;
    Keep(kWorldScale);
    return worldScale_;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_.Rotate(Scale(localScale_, local)) + localPosition_;
    GameObject* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

static float SafeInv(float v) { return v == 0.f ? 0.f : 1.f / v; }

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    GameObject* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 d = localRotation_.Inverse().Rotate(inParent - localPosition_);
    // Most objects keep a scale of one, by which a finite value divides
    // into itself exactly: the three divisions are skipped.
    if (localScale_.x == 1.f && localScale_.y == 1.f && localScale_.z == 1.f && std::isfinite(d.x) &&
        std::isfinite(d.y) && std::isfinite(d.z))
        return d;
    return {d.x * SafeInv(localScale_.x), d.y * SafeInv(localScale_.y), d.z * SafeInv(localScale_.z)};
}

void GameObject::SetPosition(Vec3 world) {
    GameObject* p = Parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    // Held in place every frame (an attacking enemy): the same world
    // position asked for again gives the same local one without the sums.
    if (!(positionAskedKept_ && SameBits(world, positionAsked_))) {
        positionAsked_ = world;
        positionGiven_ = p->InverseTransformPoint(world);
        positionAskedKept_ = true;
        // Kept like a world value: a change above must reach it.
        p->childrenKeep_ = true;
    }
    SetLocalPosition(positionGiven_);
}

void GameObject::SetRotation(Quat world) {
    // Facing is set every frame, mostly to what it already was.
    if (!(rotationAskedKept_ && SameBits(world, rotationAsked_))) {
        GameObject* p = Parent();
        rotationAsked_ = world;
        rotationGiven_ = (p ? p->Rotation().Inverse() * world : world).Normalized();
        rotationAskedKept_ = true;
        // Kept like a world value: a turn above must reach it.
        if (p) p->childrenKeep_ = true;
    }
    if (SameBits(rotationGiven_, localRotation_)) return;
    localRotation_ = rotationGiven_;
    LocalChanged(kWorldRotation, kWorldPosition | kWorldRotation);
}

void GameObject::SetParentLink(GameObject* parent) {
    parent_ = parent ? parent->id_ : ObjectId{};
    parentObject_ = parent;
    rotationAskedKept_ = false;
    positionAskedKept_ = false;
    // Everything worked out through the old chain is gone, here and below.
    WorldChangedAbove(kWorldAll);
    ++transformVersion_;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == Parent()) return;
    for (GameObject* a = parent; a; a = a->Parent())
        if (a == this) return;  // would make a cycle
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    if (GameObject* old = Parent()) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), id_), sib.end());
    }
    SetParentLink(parent);
    if (parent) parent->children_.push_back(id_);
    RefreshActive();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1.f, 1.f, 1.f};
        SetLocalScale({scale.x * SafeInv(ps.x), scale.y * SafeInv(ps.y), scale.z * SafeInv(ps.z)});
    }
}

GameObject* GameObject::Child(size_t i) const { return i < children_.size() ? scene_->Find(children_[i]) : nullptr; }

static ChildList* SiblingsOf(const GameObject& o) {
    GameObject* p = o.Parent();
    return p ? const_cast<ChildList*>(&p->ChildIds()) : nullptr;
}

// Searched from the back: the object moved is most often the one just made.
static void EraseSibling(ChildList& sib, ObjectId id) {
    auto it = std::find(sib.rbegin(), sib.rend(), id);
    if (it != sib.rend()) sib.erase(std::next(it).base());
}

void GameObject::SetAsFirstSibling() {
    if (auto* sib = SiblingsOf(*this)) {
        EraseSibling(*sib, id_);
        sib->push_front(id_);
    }
}

void GameObject::SetAsLastSibling() {
    if (auto* sib = SiblingsOf(*this)) {
        EraseSibling(*sib, id_);
        sib->push_back(id_);
    }
}

size_t GameObject::SiblingIndex() const {
    if (auto* sib = SiblingsOf(*this)) return static_cast<size_t>(std::find(sib->begin(), sib->end(), id_) - sib->begin());
    return 0;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (ObjectId id : cur->children_)
            if (GameObject* c = scene_->Find(id); c && c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    scene_->Adopt(*this, *c);
    return c;
}

void GameObject::Destroy() { scene_->MarkDestroyed(*this); }

}  // namespace host
