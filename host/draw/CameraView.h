#pragma once
// The scene's camera as an authored object: the object's position is where
// the camera looks, and its settings come from content. Moving it through
// SetPosition moves the camera service (which draws and converts points).
#include "host/scene/Component.h"
#include "host/scene/Math.h"

namespace host {

class CameraView : public ComponentOf<CameraView> {
public:
    static constexpr std::string_view kTypeName = "CameraView";

    // z is kept on the object only: the camera looks straight down the z axis.
    void SetPosition(Vec3 position);
    Vec3 Position() const;
    float HalfHeight() const { return halfHeight_; }

    void LoadFields(FieldReader& in) override;

protected:
    void Awake() override;

private:
    float halfHeight_ = 5.f;
};

}  // namespace host
