/*
 * Gives the collider a box shape whose half extents come from the stored size and the transform's
 * lossy scale.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/registry/registry.h"

namespace md {

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    Vec3 s = transform().lossyScale();
    ColliderShape out;
    out.kind = ColliderShape::Kind::Box;
    // Absolute values keep the extents positive under a mirrored scale: size 2 at scale -3 gives
    // 3.
    out.halfExtents = {std::abs(size_.x * s.x) / 2, std::abs(size_.y * s.y) / 2, std::abs(size_.z * s.z) / 2};
    return out;
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) { r.inherit<Collider>().field<&BoxCollider::size_>("size"); }

}  // namespace md
