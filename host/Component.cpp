/*
 * Hands a component's requests on to the scene of its object; of these calls only IsLive copes
 * with having no object, since the others dereference it.
 */
#include "host/Component.h"

#include "host/Scene.h"

namespace host {

Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::Destroy() { GetScene().MarkRemoved(*this); }

bool Component::IsLive() const { return !removed_ && enabled_ && object_ && object_->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) { GetScene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetScene().StopAllRoutines(*this); }

}  // namespace host
