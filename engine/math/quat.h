#pragma once
// Unit quaternions for rotations. Euler angles are degrees: x = pitch about the side axis,
// y = heading about the up axis, z = roll about the forward axis, applied z first, then x, then y
// (R = Ry * Rx * Rz). Reading them back gives each angle in [0, 360).
#include "engine/math/vec.h"

namespace md {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    // The rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);

}  // namespace md
