/*
 * Turns stored local values into world ones and back by following the parent links; no world value
 * is cached. A read under a parent recurses: a position needs the parent's rotation, scale and
 * position, each of which climbs the chain again, while the pose walk climbs once. World setters
 * undo the parent's placement and store the local result. Changes are counted so that a PoseStamp
 * can tell when its placement is out of date.
 */
#include "engine/core/transform.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"

namespace md {

#ifndef NDEBUG
void Transform::checkParentLink() const {
    const GameObject* p = owner_.parent();
    if (parent_ == (p ? &p->transform() : nullptr)) return;
    std::fprintf(stderr, "transform of \"%s\": its parent link is stale (the parent was set without setParentLink)\n",
                 owner_.name().c_str());
    std::abort();
}
#endif

Vec3 Transform::positionUnderParent() const { return parent_->transformPoint(localPosition_); }

// Leaves `changes_` alone: setPosition(), which calls this, counts the change.
void Transform::setPositionUnderParent(Vec3 world) { localPosition_ = parent_->inverseTransformPoint(world); }

Quat Transform::rotationUnderParent() const { return (parent_->rotation() * localRotation_).normalized(); }

// From the top down, each level worked out exactly as position(), rotation() and lossyScale() do.
Transform::Pose Transform::poseUnderParents() const {
    constexpr size_t kDeepest = 32;
    std::array<const Transform*, kDeepest> chain{};
    size_t depth = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        // A chain of more than 32 transforms does not fit the array, so the recursive getters
        // answer instead.
        if (depth == kDeepest) return {position(), rotation()};
        chain[depth++] = t;
    }
    const Transform* top = chain[depth - 1];
    Vec3 position = top->localPosition_, scale = top->localScale_;
    Quat rotation = top->localRotation_;
    for (size_t i = depth - 1; i-- > 0;) {
        const Transform& t = *chain[i];
        // Position comes first, as it needs the rotation and scale of the levels above, before
        // this level's are folded in. Unrotated parent at x 10, scale 2, child at local x 1: 1 * 2
        // + 10 = 12.
        position = rotation * t.localPosition_.scaled(scale) + position;
        rotation = (rotation * t.localRotation_).normalized();
        scale = scale.scaled(t.localScale_);
    }
    return {position, rotation};
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentTransform();
    // World is parent * local, so the parent's inverse goes on the left.
    localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
    ++changes_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

void Transform::rotate(Vec3 euler, Space space) {
    Quat r = Quat::euler(euler);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * r).normalized();
        ++changes_;
    } else setRotation(r * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::angleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * r).normalized();
        ++changes_;
    } else setRotation(r * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(Vec3 point, Vec3 worldUp) {
    Vec3 dir = point - position();
    // Closer than about 1e-6 there is no usable direction, so the rotation stays.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const { return rotation() * local.scaled(lossyScale()) + position(); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse() * (world - position());
    // An axis scaled to zero cannot be undone and gives 0 instead of a division by zero.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

}  // namespace md
