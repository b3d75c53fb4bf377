/*
 * Carries an authored object's position and half height into the scene's camera service, both at
 * Awake and the position again on every SetPosition call.
 */
#include "host/draw/CameraView.h"

#include "host/draw/Camera.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace host {

void CameraView::Awake() {
    Camera& camera = GetScene().Service<Camera>();
    camera.SetHalfHeight(halfHeight_);
    camera.SetPosition(Object().Position().XY());
}

void CameraView::SetPosition(Vec3 position) {
    Object().SetPosition(position);
    GetScene().Service<Camera>().SetPosition(position.XY());
}

Vec3 CameraView::Position() const { return Object().Position(); }

void CameraView::LoadFields(FieldReader& in) {
    // The negated comparison also catches NaN, which a plain `<= 0` test would let through.
    if (in.Float("halfHeight", halfHeight_) && !(halfHeight_ > 0.f)) in.Error("halfHeight", "must be above 0");
}

}  // namespace host
