/*
 * Decides which colliders a ray or sphere cast may hit and keeps the nearest one. Bullet asks
 * needsCollision() first, which drops whole objects through mayHit(); addSingleResult() then
 * resolves a hit to its collider through accept(). m_closestHitFraction is the bound both sides
 * share: it shrinks with each accepted hit, and returning it lets Bullet skip anything farther.
 */
#include "engine/physics/bullet/query_callbacks.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet/records.h"
#include "engine/physics/collider.h"

namespace md {

bool QueryFilter::mayHit(const btCollisionObject* o) const {
    if (o == ignore) return false;
    // An object with a single collider can be judged in full here; colliderAt() ignores the child
    // index for it.
    if (o->getUserIndex() == kColliderObject) return accept(o, -1) != nullptr;
    return o->getUserIndex() == kBodyObject;  // its children are told apart in accept()
}

ColliderRecord* QueryFilter::accept(const btCollisionObject* o, int child) const {
    ColliderRecord* c = colliderAt(o, child);
    if (!c || (c->trigger && !triggers)) return nullptr;
    if (!layers.contains(c->collider->gameObject().layer())) return nullptr;
    return c;
}

bool ClosestRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.mayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar ClosestRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // For a compound, Bullet reports the child index in m_triangleIndex. Without shape info, -1
    // still resolves when the body has just one solid collider.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = filter.accept(r.m_collisionObject, child);
    // A filtered hit leaves the bound alone, so a collider behind it can still be found.
    if (!c) return m_closestHitFraction;
    collider = c;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // A normal is a direction, so only the rotation applies, not the position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
}

bool ClosestSweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.mayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar ClosestSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
    // A shape the sphere already overlaps at its start is not a hit.
    if (r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = filter.accept(r.m_hitCollisionObject, child);
    if (!c) return m_closestHitFraction;
    collider = c;
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    // Despite its name, Bullet gives this point in world space, so it needs no transform.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
}

}  // namespace md
