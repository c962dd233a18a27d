#pragma once
// Engine-private (includes Bullet): which pairs of colliders touch, step by step. After each step
// it reads Bullet's contact manifolds, compares the touching pairs with those of the step before
// and hands out the contacts that began and ended.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/handle.h"
#include "engine/math/vec.h"

namespace md {

class Collider;
struct ColliderRecord;

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    // The side with the smaller collider id is `a`.
    Handle<Collider> a, b;
    uint32_t idA = 0, idB = 0;
    Vec3 point;
    Vec3 normalTowardsA;
};

class ContactTracker {
public:
    // A new pair counts as touching once its shapes are this close (metres); it stays touching
    // while Bullet keeps any contact point for it, so a resting or sliding contact does not
    // flicker between enter and exit.
    static constexpr float kEnterDistance = 0.01f;

    // Reads the manifolds and appends the contacts that began and ended since the last call.
    void update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    // Drops every pair of this collider without an event (it was disabled or destroyed, or
    // changed between solid and trigger).
    void forget(uint32_t colliderId);
    size_t touchingCount() const { return touching_.size(); }

    struct Touch {
        uint64_t key;
        ColliderRecord* a;
        ColliderRecord* b;
        float distance;
        Vec3 point;
        Vec3 normalTowardsA;
    };

private:
    static ContactEvent event(const Touch& t, bool enter);
    void collect(const btPersistentManifold& m, const btManifoldPoint& p);

    std::vector<Touch> touching_;  // sorted by key
    std::vector<Touch> found_;
    std::vector<Touch> next_;
};

}  // namespace md
