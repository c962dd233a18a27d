#include "engine/physics/bullet/query_callbacks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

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

namespace {

// Metres added round a box before the quick test below: more than the GJK test's own tolerance
// (it stops within a millimetre of the surface) and than the rounding of either test.
constexpr btScalar kBoxSlack = 0.005f;
constexpr btScalar kMissed = 2;  // beyond the end of any ray

// The earliest fraction of the ray from `from` to `to` at which it may hit `o`: for a box, where
// it enters the box grown by the slack (kMissed when it misses that), for any other shape 0. A
// box collider's shape is the box with rounded edges inside its full size, and the GJK test
// answers a point within a millimetre outside that shape at the earliest, never before the ray
// enters the grown box.
btScalar earliestHit(const btCollisionObject& o, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return 0;
    const btVector3 half =
        static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + btVector3(kBoxSlack, kBoxSlack, kBoxSlack);
    const btTransform toLocal = o.getWorldTransform().inverse();
    const btVector3 origin = toLocal(from);
    const btVector3 along = toLocal(to) - origin;
    btScalar enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(along[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > half[axis]) return kMissed;
            continue;
        }
        btScalar near = (-half[axis] - origin[axis]) / along[axis];
        btScalar far = (half[axis] - origin[axis]) / along[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return kMissed;
    }
    return enter;
}

struct RayCandidate {
    const btCollisionObject* object;
    btScalar earliest;
    size_t order;  // in Bullet's own visit
};

// Lists the objects Bullet's broadphase offers the ray, in its order, without testing them. A
// ray seldom meets more than a few: those are kept here without a heap allocation.
class RayCandidates : public btCollisionWorld::RayResultCallback {
public:
    RayCandidates(const QueryFilter& f, const btVector3& from, const btVector3& to)
        : filter_(f), from_(from), to_(to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (filter_.mayHit(o)) add({o, 0, count_});
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

    std::span<RayCandidate> all() { return count_ <= kKept ? std::span(kept_).first(count_) : std::span(more_); }

    // Nearest first, those the ray cannot reach left out; of two that may begin as near, the
    // one Bullet offered first.
    std::span<RayCandidate> sorted() {
        std::span<RayCandidate> list = all();
        size_t kept = 0;
        for (const RayCandidate& c : list) {
            const btScalar earliest = earliestHit(*c.object, from_, to_);
            if (earliest <= 1) list[kept++] = {c.object, earliest, c.order};
        }
        list = list.first(kept);
        std::sort(list.begin(), list.end(), [](const RayCandidate& a, const RayCandidate& b) {
            return a.earliest != b.earliest ? a.earliest < b.earliest : a.order < b.order;
        });
        return list;
    }

private:
    static constexpr size_t kKept = 16;
    void add(const RayCandidate& c) const {
        if (count_ < kKept) kept_[count_] = c;
        else {
            if (count_ == kKept) more_.assign(kept_.begin(), kept_.end());
            more_.push_back(c);
        }
        ++count_;
    }

    const QueryFilter& filter_;
    btVector3 from_, to_;
    // Bullet asks through a const function.
    mutable std::array<RayCandidate, kKept> kept_{};
    mutable std::vector<RayCandidate> more_;
    mutable size_t count_ = 0;
};

}  // namespace

bool ClosestRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.mayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

void nearestRayHit(const btCollisionWorld& world, ClosestRayCallback& cb) {
    RayCandidates candidates(cb.filter, cb.from, cb.to);
    world.rayTest(cb.from, cb.to, candidates);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(cb.from);
    to.setOrigin(cb.to);
    if (candidates.all().size() == 1) {
        // Nothing to order: tested as Bullet's own walk would.
        auto* object = const_cast<btCollisionObject*>(candidates.all()[0].object);
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(), cb);
        return;
    }
    size_t bestOrder = 0;
    for (const RayCandidate& c : candidates.sorted()) {
        // Sorted: every object left begins beyond the nearest hit.
        if (c.earliest > cb.m_closestHitFraction) break;
        ClosestRayCallback one(cb.filter, cb.from, cb.to);
        auto* object = const_cast<btCollisionObject*>(c.object);  // Bullet's signature; it is only read
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                        one);
        if (!one.hasHit()) continue;
        // Of equal hits the one Bullet visits first wins, as in its own rayTest.
        const bool better = !cb.hasHit() || one.m_closestHitFraction < cb.m_closestHitFraction ||
                            (one.m_closestHitFraction == cb.m_closestHitFraction && c.order < bestOrder);
        if (!better) continue;
        cb.m_closestHitFraction = one.m_closestHitFraction;
        cb.m_collisionObject = one.m_collisionObject;
        cb.collider = one.collider;
        cb.normal = one.normal;
        bestOrder = c.order;
    }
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
