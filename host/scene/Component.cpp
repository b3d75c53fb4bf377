/*
 * Forwards a component's starts, activity changes, routines and removal to the scene its object
 * belongs to.
 */
#include "host/scene/Component.h"

#include "host/scene/Scene.h"

namespace host {

// Follows object_ unchecked, so the component must already be attached to an object.
Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::Destroy() { GetScene().MarkRemoved(*this); }

void Component::SetEnabled(bool on) {
    bool was = enabled_;
    enabled_ = on;
    // Skipped once started and on templates; before attachment only the flag changes.
    if (on && !was && !started_ && object_ && !object_->IsTemplate()) GetScene().QueueStart(*this);
    if (on != was && object_) GetScene().QueueActivityChange(*this);
}

void Component::WantsActivityNotices() {
    wantsActivity_ = true;
    if (object_) GetScene().QueueActivityChange(*this);
}

// A component without an object counts as not live.
bool Component::IsLive() const { return !removed_ && enabled_ && object_ && object_->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) { GetScene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetScene().StopAllRoutines(*this); }

}  // namespace host
