/*
 * Works out a capsule's size from its own settings and the object's scale. Each setter stores its
 * value and then calls shapeChanged(), so a capsule already in the world follows.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/registry/registry.h"

namespace md {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection d) {
    direction_ = d;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    Vec3 s = transform().lossyScale();
    // A mirrored (negative) scale must not give a negative size.
    float along[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    int axis = static_cast<int>(direction_);
    // The length scales with the scale along the capsule, the thickness with the larger across.
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, along[i]);
    ColliderShape out;
    out.kind = ColliderShape::Kind::Capsule;
    out.axis = axis;
    out.radius = std::abs(radius_) * across;
    // Radius 0.5 and height 2 along Y at scale (1, 3, 2) give radius 1 and height 6. The lower
    // limit of two radii leaves room for both round ends.
    out.height = std::max(std::abs(height_) * along[axis], 2 * out.radius);
    return out;
}

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    r.inherit<Collider>()
        .field<&CapsuleCollider::radius_>("radius")
        .field<&CapsuleCollider::height_>("height")
        .field<&CapsuleCollider::direction_>("direction");
}

}  // namespace md
