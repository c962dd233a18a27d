/*
 * Builds the collider's sphere from its radius and the object's world scale, and reports each
 * radius change through shapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/registry/registry.h"

namespace md {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    Vec3 s = transform().lossyScale();
    ColliderShape out;
    out.kind = ColliderShape::Kind::Sphere;
    // Absolute values keep a mirrored object's sphere positive: radius 0.5 at scale (-2, 1, 1)
    // gives 1.
    out.radius = std::abs(radius_) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return out;
}

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
    r.inherit<Collider>().field<&SphereCollider::radius_>("radius");
}

}  // namespace md
