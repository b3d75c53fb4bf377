#pragma once
// Vectors and rotations of the game world. Rotations are unit quaternions so
// that a half turn about y (facing left) composes correctly with turns about z.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace host {

inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kDegToRad = 0.017453292f;

struct Vec2 {
    float x = 0.f, y = 0.f;
};

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector shorter than 1e-5 normalises to zero, as a direction of "nowhere".
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-5f ? *this / len : Vec3{};
    }
    Vec2 XY() const { return {x, y}; }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct Quat {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;

    static constexpr Quat Identity() { return {}; }
    // Rotation by the given angles in degrees, applied z first, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat AngleAxis(float deg, Vec3 axis);
    static Quat AboutZ(float deg) { return AngleAxis(deg, {0.f, 0.f, 1.f}); }

    Quat operator*(const Quat& o) const;
    // Most objects are not turned at all; for them the rotation is skipped.
    // The sums would give `v` back bit for bit, but for a -0 or a coordinate
    // that is not finite, which take the sums as before.
    Vec3 Rotate(Vec3 v) const {
        if (x == 0.f && y == 0.f && z == 0.f && w == 1.f && Plain(v.x) && Plain(v.y) && Plain(v.z)) return v;
        return RotateBySums(v);
    }
    Vec3 RotateBySums(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    // Angles in degrees in [0, 360), the inverse of Euler for unit quaternions.
    Vec3 EulerAngles() const;
    bool operator==(const Quat&) const = default;

private:
    // Finite and not -0.
    static bool Plain(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return (b & 0x7f800000u) != 0x7f800000u && b != 0x80000000u;
    }
};

inline float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// True when both describe the same orientation (q and -q are the same rotation).
inline bool SameRotation(const Quat& a, const Quat& b, float eps = 1e-5f) {
    return std::fabs(Dot(a, b)) > 1.f - eps;
}

}  // namespace host
