#pragma once
// A 4x4 matrix for placing meshes and cameras, column-major like OpenGL expects, so the renderer can
// upload it as it is. Points are columns: p' = M * p.
#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace md {

struct Matrix4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    static Matrix4 identity();
    // Translation * rotation * scale: a transform's local-to-world matrix.
    static Matrix4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // The world-to-camera matrix of a camera at `position` with `rotation`. Camera space keeps
    // the engine's left-handed axes: +X right, +Y up, +Z the way the camera looks.
    static Matrix4 view(Vec3 position, Quat rotation);
    // Perspective projection from left-handed camera space to OpenGL clip space (depth -1..1,
    // near plane at -1). `fovY` is the vertical field of view in degrees.
    static Matrix4 perspective(float fovY, float aspect, float nearClip, float farClip);
    // Orthographic projection of a box `halfHeight` high on either side of the view axis.
    static Matrix4 orthographic(float halfHeight, float aspect, float nearClip, float farClip);

    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    // The point after the full projective transform (divided by w).
    Vec3 transformPoint(Vec3 p) const;
    Vec4 transform(Vec4 p) const;
};

}  // namespace md
