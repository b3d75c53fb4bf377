#pragma once
// The trigger-physics world: shapes that report overlaps, no dynamics.
// Colliders are reached through generation-checked handles. Step() finds the
// overlapping pairs with a uniform-grid broad phase and records which pairs
// began touching and which stayed touching; nobody's code runs inside it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/scene/Math.h"

namespace host {

struct ColliderHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = null
    bool IsNull() const { return generation == 0; }
    bool operator==(const ColliderHandle&) const = default;
};

enum class ShapeType { Circle, Box };

struct ShapeDef {
    ShapeType type = ShapeType::Circle;
    float radius = 0.5f;             // circle, world units
    Vec2 halfExtents{0.5f, 0.5f};    // box, world units
    Vec2 offset{};                   // centre offset in the collider's frame
    uint32_t layer = 1;              // bit of this collider's layer
    uint32_t mask = 0xFFFFFFFFu;     // layers it reports contacts with
    uint64_t userData = 0;
};

struct Bounds {
    Vec2 min, max;
};

struct ContactPair {
    ColliderHandle a, b;  // a was added before b
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ColliderHandle Add(const ShapeDef& def, Vec2 position, float angleRad);
    // Its contacts end: no further reports involving it (not even "ended").
    void Remove(ColliderHandle h);
    bool IsValid(ColliderHandle h) const;
    void SetPose(ColliderHandle h, Vec2 position, float angleRad);
    void SetShape(ColliderHandle h, const ShapeDef& def);
    uint64_t UserData(ColliderHandle h) const;

    // Finds the pairs that overlap now (both ways filtered by layer/mask:
    // a.layer & b.mask and b.layer & a.mask). Pairs are reported in a
    // deterministic order: by the creation order of a, then of b.
    void Step();
    std::span<const ContactPair> Began() const;
    std::span<const ContactPair> Stayed() const;

    // Colliders overlapping the circle, in creation order. `mask` filters by layer.
    void OverlapCircle(Vec2 centre, float radius, std::vector<ColliderHandle>& out,
                       uint32_t mask = 0xFFFFFFFFu) const;
    Bounds GetBounds(ColliderHandle h) const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vec2 ClosestPoint(ColliderHandle h, Vec2 point) const;

    size_t Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
