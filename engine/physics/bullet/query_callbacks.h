#pragma once
// Engine-private (includes Bullet): the filters and result callbacks behind ray and sphere casts.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/layer_mask.h"

namespace md {

struct ColliderRecord;

// Which colliders a query may hit: by the layer of the collider's object, triggers or not, and
// one collision object to pass through (a vehicle's own chassis).
struct QueryFilter {
    LayerMask layers = LayerMask::everything();
    bool triggers = false;
    const btCollisionObject* ignore = nullptr;

    // A first look at a whole collision object, before its shape is tested.
    bool mayHit(const btCollisionObject* o) const;
    // The collider a hit on `o` (child `child` of its shape) belongs to, when it counts.
    ColliderRecord* accept(const btCollisionObject* o, int child) const;
};

struct ClosestRayCallback : btCollisionWorld::RayResultCallback {
    // Bullet's default ray test against convex shapes drifts by centimetres on large boxes (a
    // 1000 m ground), enough to make wheels lose the ground at rest; the GJK test is exact.
    explicit ClosestRayCallback(QueryFilter f) : filter(f) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    QueryFilter filter;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

struct ClosestSweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweepCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;

    QueryFilter filter;
    ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

}  // namespace md
