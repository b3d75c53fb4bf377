#pragma once
// A collider's shape resolved to world space, and the exact tests on it.
// Everything the broad and narrow phase read about a shape sits in one small
// struct so that a candidate pair touches as little memory as possible.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/physics/PhysicsWorld.h"

namespace host::physics {

struct WorldShape {
    // The axis-aligned bounds come first: most candidate pairs are rejected
    // by them alone.
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    float cx = 0.f, cy = 0.f;  // centre, offset included
    float ux = 1.f, uy = 0.f;  // the box's local x axis; its y axis is (-uy, ux)
    float hx = 0.f, hy = 0.f;  // box half extents; a circle keeps its radius in hx
    uint32_t layer = 0, mask = 0;
    ShapeType type = ShapeType::Circle;
};

inline WorldShape MakeWorldShape(const ShapeDef& def, Vec2 position, float cosA, float sinA) {
    WorldShape s;
    s.type = def.type;
    s.layer = def.layer;
    s.mask = def.mask;
    s.ux = cosA;
    s.uy = sinA;
    s.cx = position.x + cosA * def.offset.x - sinA * def.offset.y;
    s.cy = position.y + sinA * def.offset.x + cosA * def.offset.y;
    float ex, ey;
    if (def.type == ShapeType::Circle) {
        s.hx = s.hy = def.radius;
        ex = ey = def.radius;
    } else {
        s.hx = def.halfExtents.x;
        s.hy = def.halfExtents.y;
        float ac = std::fabs(cosA), as = std::fabs(sinA);
        ex = ac * s.hx + as * s.hy;
        ey = as * s.hx + ac * s.hy;
    }
    s.minX = s.cx - ex;
    s.maxX = s.cx + ex;
    s.minY = s.cy - ey;
    s.maxY = s.cy + ey;
    return s;
}

inline bool LayersMatch(const WorldShape& a, const WorldShape& b) {
    return (a.layer & b.mask) != 0 && (b.layer & a.mask) != 0;
}

// The point (px, py) in the box's own frame, relative to its centre.
inline void ToBoxFrame(const WorldShape& box, float px, float py, float& lx, float& ly) {
    float dx = px - box.cx, dy = py - box.cy;
    lx = dx * box.ux + dy * box.uy;
    ly = -dx * box.uy + dy * box.ux;
}

inline bool BoxTouchesCircle(const WorldShape& box, float px, float py, float r) {
    float lx, ly;
    ToBoxFrame(box, px, py, lx, ly);
    float qx = lx - std::clamp(lx, -box.hx, box.hx);
    float qy = ly - std::clamp(ly, -box.hy, box.hy);
    return qx * qx + qy * qy <= r * r;
}

inline bool CircleTouchesCircle(float ax, float ay, float ar, float bx, float by, float br) {
    float dx = ax - bx, dy = ay - by, rr = ar + br;
    return dx * dx + dy * dy <= rr * rr;
}

// Separating axes: only the two boxes' own edge normals can separate them.
// Each box's axes meet the other's at the relative angle d, so every cross
// projection is |cos d| or |sin d|.
inline bool BoxTouchesBox(const WorldShape& a, const WorldShape& b) {
    float dx = b.cx - a.cx, dy = b.cy - a.cy;
    float c = std::fabs(a.ux * b.ux + a.uy * b.uy);
    float s = std::fabs(a.ux * b.uy - a.uy * b.ux);
    if (std::fabs(dx * a.ux + dy * a.uy) > a.hx + b.hx * c + b.hy * s) return false;
    if (std::fabs(-dx * a.uy + dy * a.ux) > a.hy + b.hx * s + b.hy * c) return false;
    if (std::fabs(dx * b.ux + dy * b.uy) > b.hx + a.hx * c + a.hy * s) return false;
    return std::fabs(-dx * b.uy + dy * b.ux) <= b.hy + a.hx * s + a.hy * c;
}

inline bool ShapesTouch(const WorldShape& a, const WorldShape& b) {
    if (a.type == ShapeType::Circle) {
        if (b.type == ShapeType::Circle) return CircleTouchesCircle(a.cx, a.cy, a.hx, b.cx, b.cy, b.hx);
        return BoxTouchesCircle(b, a.cx, a.cy, a.hx);
    }
    if (b.type == ShapeType::Circle) return BoxTouchesCircle(a, b.cx, b.cy, b.hx);
    return BoxTouchesBox(a, b);
}

inline bool ShapeTouchesCircle(const WorldShape& s, float px, float py, float r) {
    if (s.type == ShapeType::Circle) return CircleTouchesCircle(s.cx, s.cy, s.hx, px, py, r);
    return BoxTouchesCircle(s, px, py, r);
}

inline Vec2 ClosestPointOn(const WorldShape& s, Vec2 p) {
    if (s.type == ShapeType::Circle) {
        float dx = p.x - s.cx, dy = p.y - s.cy;
        float d2 = dx * dx + dy * dy;
        if (d2 <= s.hx * s.hx) return p;
        float k = s.hx / std::sqrt(d2);
        return {s.cx + dx * k, s.cy + dy * k};
    }
    float lx, ly;
    ToBoxFrame(s, p.x, p.y, lx, ly);
    float qx = std::clamp(lx, -s.hx, s.hx), qy = std::clamp(ly, -s.hy, s.hy);
    // Inside: hand the point back untouched rather than a rotated round trip.
    if (qx == lx && qy == ly) return p;
    return {s.cx + qx * s.ux - qy * s.uy, s.cy + qx * s.uy + qy * s.ux};
}

}  // namespace host::physics
