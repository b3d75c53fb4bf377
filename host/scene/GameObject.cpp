#include "host/scene/GameObject.h"

#include "host/scene/Scene.h"

#include <algorithm>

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
    for (ObjectId id : children_)
        if (GameObject* c = scene_->Find(id)) c->RefreshActive();
}

void GameObject::SetActive(bool active) {
    active_ = active;
    RefreshActive();
}

GameObject* GameObject::Parent() const { return parent_.IsNull() ? nullptr : scene_->Find(parent_); }

Vec3 GameObject::Position() const {
    GameObject* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat GameObject::Rotation() const {
    GameObject* p = Parent();
    return p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 GameObject::LossyScale() const {
    GameObject* p = Parent();
    return p ? Scale(p->LossyScale(), localScale_) : localScale_;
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
    return {d.x * SafeInv(localScale_.x), d.y * SafeInv(localScale_.y), d.z * SafeInv(localScale_.z)};
}

void GameObject::SetPosition(Vec3 world) {
    GameObject* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void GameObject::SetRotation(Quat world) {
    GameObject* p = Parent();
    localRotation_ = (p ? p->Rotation().Inverse() * world : world).Normalized();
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
    parent_ = parent ? parent->id_ : ObjectId{};
    if (parent) parent->children_.push_back(id_);
    RefreshActive();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1.f, 1.f, 1.f};
        localScale_ = {scale.x * SafeInv(ps.x), scale.y * SafeInv(ps.y), scale.z * SafeInv(ps.z)};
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
