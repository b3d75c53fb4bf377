/*
 * Converts the stored screen position through the scene's Camera afresh on each call, caching
 * nothing.
 */
#include "host/ui/Pointer.h"

#include "host/draw/Camera.h"
#include "host/scene/Scene.h"

namespace host {

Vec3 Pointer::WorldPosition() const { return scene_.Service<Camera>().ScreenToWorld(position_); }

}  // namespace host
