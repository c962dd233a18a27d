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

// The nearest hit of the ray from `from` to `to` (pass the same two points to rayTest).
struct ClosestRayCallback : btCollisionWorld::RayResultCallback {
    // Bullet's default ray test against convex shapes drifts by centimetres on large boxes (a
    // 1000 m ground), enough to make wheels lose the ground at rest; the GJK test is exact.
    ClosestRayCallback(QueryFilter f, const btVector3& from, const btVector3& to) : filter(f), from(from), to(to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    QueryFilter filter;
    btVector3 from, to;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// What `world.rayTest(cb.from, cb.to, cb)` finds, the same collider and the same figures, found
// sooner: the objects on the ray are tested nearest first, and those that begin beyond the
// nearest hit are not tested at all. Where pieces of a level overlap (a road slab on a block, a
// kerb on a road) a ray meets several, and Bullet tests each, in the order of its tree.
void nearestRayHit(const btCollisionWorld& world, ClosestRayCallback& cb);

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
