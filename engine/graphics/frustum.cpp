#include "engine/graphics/frustum.h"

namespace md {

Frustum::Frustum(const Matrix4& vp) {
    // A point is inside when -w <= x, y, z <= w in clip space: each bound is the last row of the
    // matrix plus or minus one of the others.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            float sign = side == 0 ? 1.0f : -1.0f;
            Vec3 n{vp.at(3, 0) + sign * vp.at(axis, 0), vp.at(3, 1) + sign * vp.at(axis, 1),
                   vp.at(3, 2) + sign * vp.at(axis, 2)};
            float d = vp.at(3, 3) + sign * vp.at(axis, 3);
            float length = n.length();
            if (length > 0) {
                n = n / length;
                d /= length;
            }
            planes_[static_cast<size_t>(axis * 2 + side)] = {n, d};
        }
}

bool Frustum::intersectsSphere(Vec3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (dot(p.normal, centre) + p.distance < -radius) return false;
    return true;
}

}  // namespace md
