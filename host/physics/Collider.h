#pragma once
// A trigger shape on an object. While its object is live it sits in the
// scene's physics world at the object's world position and z rotation; its
// size follows the object's scale.
#include <string>

#include "host/scene/Component.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

class Collider : public ComponentOf<Collider> {
public:
    static constexpr std::string_view kTypeName = "Collider";

    void SetCircle(float radius, Vec2 offset = {});
    void SetBox(Vec2 size, Vec2 offset = {});
    // Layers are named in content; the scene maps names to bits.
    void SetLayer(uint32_t layerBit, uint32_t mask);
    ShapeType Shape() const { return shape_.type; }
    float Radius() const { return shape_.radius; }
    Vec2 Size() const { return {shape_.halfExtents.x * 2.f, shape_.halfExtents.y * 2.f}; }

    Bounds GetBounds() const;
    Vec2 ClosestPoint(Vec2 point) const;
    bool InWorld() const { return !handle_.IsNull(); }
    ColliderHandle Handle() const { return handle_; }

    void LoadFields(FieldReader& in) override;

    Collider() = default;
    Collider(const Collider& o) : ComponentOf(o), shape_(o.shape_) {}

    // Called by the scene before each physics step: enters or leaves the
    // world with its object's liveness and follows its pose.
    void Sync(PhysicsWorld& world);
    void LeaveWorld();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool IsCollider() const override { return true; }

private:
    ShapeDef WorldShape() const;
    ShapeDef shape_{};
    ColliderHandle handle_{};
    Vec3 syncedScale_{1.f, 1.f, 1.f};  // the scale the world's shape was made for
    // The object's transform as last synced, and the z angle of its rotation.
    uint32_t syncedVersion_ = 0;
    Quat syncedRotation_{};
    float syncedAngle_ = 0.f;
    bool hasSyncedRotation_ = false;
    bool shapeDirty_ = false;
    PhysicsWorld* world_ = nullptr;
};

// Maps layer names of content ("Enemy", "Bullet", ...) to bits; at most 32.
uint32_t LayerBit(const std::string& name);

}  // namespace host
