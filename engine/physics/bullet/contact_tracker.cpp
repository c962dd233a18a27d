/*
 * Turns the contact points Bullet holds after a step into enter and exit events. update() gathers
 * points into found_ through collect(), reduces them to the closest point of each pair, then walks
 * that list against touching_, the pairs left by the previous call. Both lists must ascend by key
 * for this walk to work. Touch entries keep raw ColliderRecord pointers between calls, so forget()
 * has to run while the record still exists.
 */
#include "engine/physics/bullet/contact_tracker.h"

#include <algorithm>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/records.h"
#include "engine/physics/collider.h"

namespace md {

namespace {

// A collision object that is one shape: every contact point of its manifolds is the same pair.
bool singleShape(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return true;
    if (o->getUserIndex() != kBodyObject) return false;
    return static_cast<const BodyRecord*>(o->getUserPointer())->solids.size() == 1;
}

// Distance breaks ties because std::unique keeps the first of equal keys, which must be the
// closest point.
bool byKeyThenDistance(const ContactTracker::Touch& x, const ContactTracker::Touch& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
}

}  // namespace

void ContactTracker::collect(const btPersistentManifold& m, const btManifoldPoint& p) {
    ColliderRecord* c0 = colliderAt(m.getBody0(), p.m_index0);
    ColliderRecord* c1 = colliderAt(m.getBody1(), p.m_index1);
    // colliderAt() gives null when the child index matches no solid collider of the body; such a
    // point belongs to no pair.
    if (!c0 || !c1 || c0 == c1) return;
    // Bullet's normal points from the second object towards the first.
    Vec3 normal = fromBt(p.m_normalWorldOnB);
    // Ordering by id gives a pair one key whichever way round Bullet lists it: ids 7 and 3 become
    // a = 3, b = 7, key (3 << 32) | 7. When the sides swap, the normal is negated so that it still
    // points towards a.
    bool firstIsA = c0->id < c1->id;
    ColliderRecord* a = firstIsA ? c0 : c1;
    ColliderRecord* b = firstIsA ? c1 : c0;
    uint64_t key = (uint64_t{a->id} << 32) | b->id;
    found_.push_back({key, a, b, p.getDistance(), fromBt(p.getPositionWorldOnB()), firstIsA ? normal : -normal});
}

void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactEvent>& events) {
    found_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        if (singleShape(m->getBody0()) && singleShape(m->getBody1())) {
            // One pair for the whole manifold: only its closest point matters.
            int closest = 0;
            for (int j = 1; j < points; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(closest).getDistance()) closest = j;
            collect(*m, m->getContactPoint(closest));
            continue;
        }
        for (int j = 0; j < points; ++j) collect(*m, m->getContactPoint(j));
    }
    // One entry per pair: its closest point. Bullet keeps its manifolds in a stable order, so the
    // list is often sorted already.
    if (!std::is_sorted(found_.begin(), found_.end(), byKeyThenDistance))
        std::sort(found_.begin(), found_.end(), byKeyThenDistance);
    found_.erase(
        std::unique(found_.begin(), found_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        found_.end());

    next_.clear();
    size_t i = 0, k = 0;
    // One pass sorts the keys into new, ended and kept. With 2 and 5 in found_ and 5 and 9 in
    // touching_, 2 may enter, 5 is carried over and 9 exits.
    while (i < found_.size() || k < touching_.size()) {
        if (k == touching_.size() || (i < found_.size() && found_[i].key < touching_[k].key)) {
            // A new pair that is still too far apart is not stored, so the next call tests it
            // again as new.
            if (found_[i].distance <= kEnterDistance) {
                events.push_back(event(found_[i], true));
                next_.push_back(found_[i]);
            }
            ++i;
        } else if (i == found_.size() || touching_[k].key < found_[i].key) {
            events.push_back(event(touching_[k], false));
            ++k;
        } else {
            // A known pair is kept whatever its distance, with this step's point and normal.
            next_.push_back(found_[i]);
            ++i;
            ++k;
        }
    }
    touching_.swap(next_);
}

void ContactTracker::forget(uint32_t colliderId) {
    // remove_if keeps the remaining order, so touching_ stays sorted. A forgotten pair that is
    // found again later enters as new.
    touching_.erase(
        std::remove_if(touching_.begin(), touching_.end(),
                       [colliderId](const Touch& t) { return t.a->id == colliderId || t.b->id == colliderId; }),
        touching_.end());
}

ContactEvent ContactTracker::event(const Touch& t, bool enter) {
    ContactEvent e;
    e.enter = enter;
    e.trigger = t.a->trigger || t.b->trigger;
    e.a = t.a->collider;
    e.b = t.b->collider;
    e.idA = t.a->id;
    e.idB = t.b->id;
    if (enter) {
        e.point = t.point;
        e.normalTowardsA = t.normalTowardsA;
    }
    return e;
}

}  // namespace md
