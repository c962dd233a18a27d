/*
 * Builds the placement, view and projection matrices and applies them to points. Each builder sets
 * only the entries that are not zero, through at(row, column), which hides the column-major
 * storage. Points are columns, so a product applies its right factor first: a mesh vertex goes
 * through projection * view * trs.
 */
#include "engine/graphics/matrix4.h"

#include <cmath>

namespace md {

Matrix4 Matrix4::identity() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

Matrix4 Matrix4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Matrix4 r;
    // The columns are the images of the three axes, so scale acts before rotation: with scale.x =
    // 2 and no rotation, (1, 0, 0) lands at position + (2, 0, 0).
    const Vec3 axes[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                          rotation * Vec3::forward() * scale.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    r.at(3, 3) = 1;
    return r;
}

Matrix4 Matrix4::view(Vec3 position, Quat rotation) {
    // The inverse of a rotation and translation: the transposed rotation, then minus the
    // rotated position.
    const Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
    Matrix4 r;
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        // Brings the camera itself to the origin: an unrotated camera at z = -10 gets +10 here.
        r.at(row, 3) = -dot(axes[row], position);
    }
    r.at(3, 3) = 1;
    return r;
}

Matrix4 Matrix4::perspective(float fovY, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovY * 0.5f * 3.14159265358979f / 180.0f);
    Matrix4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Camera space looks along +Z, so w = +z and depth grows with z.
    r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    // The clip planes must differ. With near 1 and far 3 the depth entries are 2 and -3, so z = 1
    // gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    r.at(3, 2) = 1;
    return r;
}

Matrix4 Matrix4::orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
    Matrix4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farClip - nearClip);
    r.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    r.at(3, 3) = 1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Matrix4::transform(Vec4 p) const {
    const float in[4] = {p.x, p.y, p.z, p.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

Vec3 Matrix4::transformPoint(Vec3 p) const {
    Vec4 r = transform({p.x, p.y, p.z, 1});
    // A w within 1e-12 of zero is replaced, so the division below stays defined.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

}  // namespace md
