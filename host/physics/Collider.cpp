/*
 * Keeps a collider's local shape and mirrors it into a physics world. The setters, which
 * LoadFields also goes through, only change the local shape and mark it dirty; Sync carries it
 * over. Bounds and closest-point queries ask the world, so they answer as of the last Sync, and
 * fall back to the object's position while there is no handle.
 */
#include "host/physics/Collider.h"

#include <array>
#include <cmath>

#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace host {

namespace {
// Fixed, so every content folder means the same by a layer name.
constexpr std::array<std::string_view, 8> kLayers = {"Default", "Player",   "Enemy",   "Bullet",
                                                     "DefenceLine", "Scenery", "Effect", "UI"};
}  // namespace

// The bit is the name's place in kLayers: "Enemy" is at index 2 and gives 4. An unknown name gives
// 0, which no layer has.
uint32_t LayerBit(const std::string& name) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return 1u << i;
    return 0;
}

void Collider::SetCircle(float radius, Vec2 offset) {
    shape_.type = ShapeType::Circle;
    shape_.radius = radius;
    shape_.offset = offset;
    shapeDirty_ = true;
}

void Collider::SetBox(Vec2 size, Vec2 offset) {
    shape_.type = ShapeType::Box;
    // Takes the full size but stores halves; Size() doubles them again.
    shape_.halfExtents = {size.x * 0.5f, size.y * 0.5f};
    shape_.offset = offset;
    shapeDirty_ = true;
}

void Collider::SetLayer(uint32_t layerBit, uint32_t mask) {
    shape_.layer = layerBit;
    shape_.mask = mask;
    shapeDirty_ = true;
}

ShapeDef Collider::WorldShape() const {
    ShapeDef d = shape_;
    Vec3 s = Object().LossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 at scale
    // (-2, 1) becomes 1.
    d.radius = shape_.radius * std::max(sx, sy);
    d.halfExtents = {shape_.halfExtents.x * sx, shape_.halfExtents.y * sy};
    // The offset keeps the scale's sign, unlike the sizes, so a mirrored object mirrors it: (1, 0)
    // at scale (-2, 1) becomes (-2, 0).
    d.offset = {shape_.offset.x * s.x, shape_.offset.y * s.y};
    d.userData = reinterpret_cast<uint64_t>(this);
    return d;
}

// The direction of the rotated x axis within the XY plane, in radians from -pi to pi.
static float ZAngle(const Quat& q) {
    Vec3 xAxis = q.Rotate({1.f, 0.f, 0.f});
    return std::atan2(xAxis.y, xAxis.x);
}

void Collider::Sync(PhysicsWorld& world) {
    bool live = IsLive() && !Object().IsDestroyed();
    if (!live) {
        LeaveWorld();
        return;
    }
    Vec3 p = Object().Position();
    float angle = ZAngle(Object().Rotation());
    // A handle the world no longer knows is treated like none: the collider is added afresh.
    if (handle_.IsNull() || !world.IsValid(handle_)) {
        world_ = &world;
        handle_ = world.Add(WorldShape(), p.XY(), angle);
        syncedScale_ = Object().LossyScale();
        shapeDirty_ = false;
    } else {
        Vec3 scale = Object().LossyScale();
        // WorldShape has the scale multiplied in, so a change of scale needs a new shape even when
        // no setter was called.
        if (shapeDirty_ || !(scale == syncedScale_)) {
            world.SetShape(handle_, WorldShape());
            syncedScale_ = scale;
            shapeDirty_ = false;
        }
        world.SetPose(handle_, p.XY(), angle);
    }
}

void Collider::LeaveWorld() {
    if (world_ && !handle_.IsNull()) world_->Remove(handle_);
    // Clearing the handle makes a second call harmless and lets a later Sync add the collider
    // again.
    handle_ = {};
}

void Collider::Awake() {
    // Enter the world at once so that queries made before the next frame
    // already see this collider.
    if (!Object().IsTemplate()) Sync(GetScene().Physics());
}

void Collider::OnDestroy() { LeaveWorld(); }

Bounds Collider::GetBounds() const {
    if (world_ && !handle_.IsNull()) return world_->GetBounds(handle_);
    Vec3 p = Object().Position();
    return {p.XY(), p.XY()};
}

Vec2 Collider::ClosestPoint(Vec2 point) const {
    if (world_ && !handle_.IsNull()) return world_->ClosestPoint(handle_, point);
    return Object().Position().XY();
}

void Collider::LoadFields(FieldReader& in) {
    std::string shape = "circle";
    in.String("shape", shape);
    Vec3 offset{};
    in.Vector("offset", offset);
    if (shape == "circle") {
        float r = 0.5f;
        // A circle of no size touches nothing: what carries it could never be hit.
        if (in.Float("radius", r, Need::Required) && !(r > 0.f)) in.Error("radius", "must be greater than 0");
        SetCircle(r, offset.XY());
    } else if (shape == "box") {
        Vec3 size{1.f, 1.f};
        if (in.Vector("size", size, Need::Required) && !(size.x > 0.f && size.y > 0.f))
            in.Error("size", "must be greater than 0 both ways");
        SetBox(size.XY(), offset.XY());
    } else {
        in.Error("shape", "must be \"circle\" or \"box\"");
    }
    std::string layer = "Default";
    in.String("layer", layer);
    uint32_t bit = LayerBit(layer);
    if (bit == 0) in.Error("layer", "unknown layer '" + layer + "'");
    uint32_t mask = 0xFFFFFFFFu;
    std::vector<std::string> with;
    if (in.StringList("collidesWith", with)) {
        // A list replaces the default of meeting every layer: "Enemy" and "Bullet" give 4 | 8 =
        // 12.
        mask = 0;
        for (auto& w : with) {
            uint32_t b = LayerBit(w);
            if (b == 0) in.Error("collidesWith", "unknown layer '" + w + "'");
            mask |= b;
        }
    }
    // An unknown layer is reported above, then falls back to bit 1, "Default".
    SetLayer(bit ? bit : 1u, mask);
}

}  // namespace host
