#include "engine/physics/bullet/bullet_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/vehicle_record.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"

namespace md {
namespace {

// Bodies moving slower than this for two seconds fall asleep (Bullet's own defaults, 0.8 m/s and
// 1 rad/s, stop a slowly rolling car; these still let a settled pile sleep within seconds).
constexpr btScalar kSleepLinear = 0.4f;
constexpr btScalar kSleepAngular = 0.5f;
// Queries further than this are cut short: Bullet's float rays lose precision beyond it.
constexpr float kLongestQuery = 1e5f;

// The origin must lie within a micrometre of zero (1e-12 is a squared length) and the turn be well
// under a tenth of a degree. The absolute value is there because q and -q are the same rotation.
bool nearlyIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::abs(q.w()) > 1 - 1e-7f;
}

// The placement of a collider's shape in the world: its object's pose, moved by its centre.
btTransform colliderPlacement(const Collider& c) {
    // The object's scale affects where the centre lands but is not part of the result, since the
    // placement holds just rotation and position. With a scale of 2 and a centre of (0, 1, 0), an
    // unrotated object at the origin places its shape at (0, 2, 0).
    const Transform& t = c.transform();
    return toBt(t.rotation(), t.transformPoint(c.center()));
}

// A destroy request on a parent counts for the whole subtree, so the walk goes up to the root
// instead of asking the object alone.
bool pendingDestroy(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

// A live handle is not enough: a collider that was disabled and enabled again has a new record
// with a new id, and events from its earlier registration must not reach it.
bool stillRegistered(const Handle<Collider>& c, uint32_t id) { return c && c->record() && c->record()->id == id; }

// Wakes the dynamic bodies whose bounds overlap a box: something they rest on moved or went.
struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Triggers and static colliders sit in the same broadphase under kColliderObject and are
        // passed over. Kinematic bodies are skipped too, as addToWorld already keeps them from
        // sleeping.
        if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject()) o->activate(true);
        return true;
    }
};

// The velocity of a point moving with a collider's body (zero for a static collider).
// A side's velocity at a point as the step began. A kinematic body's is the one Bullet gave it
// from its move in this step, which no solver changes.
Vec3 velocityBeforeStepAt(const ColliderRecord* c, Vec3 point) {
    // A null record and a collider without a body both count as standing still.
    if (!c || !c->body) return {};
    const BodyRecord& r = *c->body;
    const btRigidBody& b = *r.body;
    const btVector3 arm = toBt(point) - b.getCenterOfMassPosition();
    if (r.kinematic) return fromBt(b.getVelocityInLocalPoint(arm));
    // The usual v + w x r about the centre of mass. With v = (2, 0, 0), w = (0, 0, 3) and an arm
    // of (0, 1, 0), the turn adds (-3, 0, 0) and the point moves at (-1, 0, 0). The saved values
    // are used because the solver has already changed the body's current ones by the time
    // callbacks run.
    return fromBt(r.linearBeforeStep + r.angularBeforeStep.cross(arm));
}

}  // namespace

// ---- pair rules ---------------------------------------------------------------------------------

bool PairRules::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other: a group is a single bit (layer 3 gives 8) and the mask is
    // the table row of the other object's layer. One refusal is enough to drop the pair.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    return allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                   static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool PairRules::allowed(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;  // not one of ours
    BodyRecord* b0 = bodyOf(o0);
    BodyRecord* b1 = bodyOf(o1);
    if (b0 && b0 == b1) return false;
    bool trigger0 =
        o0->getUserIndex() == kColliderObject && static_cast<ColliderRecord*>(o0->getUserPointer())->trigger;
    bool trigger1 =
        o1->getUserIndex() == kColliderObject && static_cast<ColliderRecord*>(o1->getUserPointer())->trigger;
    // A kinematic body is enough for a trigger pair, whereas a solid pair needs a dynamic one. So
    // a trigger carried by a kinematic lift notices a static wall, but the lift's solid shape
    // makes no pair with that wall.
    if (trigger0 || trigger1) return b0 || b1;
    bool dynamic0 = o0->getUserIndex() == kBodyObject && !b0->kinematic;
    bool dynamic1 = o1->getUserIndex() == kBodyObject && !b1->kinematic;
    return dynamic0 || dynamic1;
}

// ---- the world ----------------------------------------------------------------------------------

BulletWorld::BulletWorld(Engine& engine, const CollisionTable& table) : engine_(engine), table_(table) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // A flat-faced shape landing on a triangle mesh gets one contact point per triangle and step
    // from Bullet's general convex test, so it tips over whichever corner came first; a few
    // perturbed tests (while the pair has few points) give it a whole face at once. Round shapes
    // keep the plain test: perturbing a sphere only invents off-centre points that make it roll.
    depthSolver_ = std::make_unique<btGjkEpaPenetrationDepthSolver>();
    faceOnMesh_ = std::make_unique<btConvexConvexAlgorithm::CreateFunc>(depthSolver_.get());
    faceOnMesh_->m_numPerturbationIterations = 3;
    faceOnMesh_->m_minimumPointsPerturbationThreshold = 3;
    for (int flat : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}) {
        // Bullet looks the algorithm up by the ordered pair of shape types, so both orders are
        // registered. With one missing, the result would depend on which object came first in the
        // pair.
        dispatcher_->registerCollisionCreateFunc(flat, TRIANGLE_SHAPE_PROXYTYPE, faceOnMesh_.get());
        dispatcher_->registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, flat, faceOnMesh_.get());
    }
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(&rules_);
    // Resting and static objects keep their bounds; the world updates them when it moves them.
    world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // Components that are still registered (the engine tears the world down after the objects,
    // so normally none) must not reach back into it.
    for (auto& b : bodies_) {
        // tearDownVehicle takes the vehicle off this list, which is what ends the loop. Vehicles
        // go before their body because their actions in the world still point to it.
        while (!b->vehicles.empty()) {
            RaycastVehicle* v = b->vehicles.back();
            tearDownVehicle(*v);
            v->world_ = nullptr;
        }
        world_->removeRigidBody(b->body.get());
        b->rigidbody->record_ = nullptr;
        b->rigidbody->world_ = nullptr;
    }
    for (RaycastVehicle* v : waitingVehicles_) v->world_ = nullptr;
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->record_ = nullptr;
        c->collider->world_ = nullptr;
    }
    // The Bullet world goes first because its destructor still walks the objects left in it; the
    // records that own bodies and shapes may be freed once it is gone.
    world_.reset();
    bodies_.clear();
    colliders_.clear();
}

void BulletWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    // Bullet gives the new gravity to awake bodies only.
    for (auto& b : bodies_)
        if (b->rigidbody->useGravity()) b->body->setGravity(toBt(g));
}

// Bullet takes an object's group and mask when it is added, so a new table alone changes nothing
// for objects already there. A stored layer of -1 differs from the real one, which makes syncIn
// remove and add the object again. Solid colliders on a body have no object and follow the body's
// layer.
void BulletWorld::setTable(const CollisionTable& table) {
    table_ = table;
    // Every object is filtered anew at the next step.
    for (auto& b : bodies_) b->layer = -1;
    for (auto& c : colliders_)
        if (c->object) c->layer = -1;
}

bool BulletWorld::empty() const { return bodies_.empty() && world_->getNumCollisionObjects() == 0; }

// Kinematic bodies are left out because they are held in DISABLE_DEACTIVATION, which Bullet
// reports as active even when they stand still.
int BulletWorld::awakeBodyCount() const {
    int n = 0;
    for (auto& b : bodies_)
        if (!b->kinematic && b->body->isActive()) ++n;
    return n;
}

// Bullet puts a body's origin at its centre of mass, so the offset is turned and added here and
// subtracted again in syncOut. An unrotated object at height 1 with its centre of mass at (0,
// -0.5, 0) gets a frame at height 0.5. The two formulas must stay exact opposites, or bodies would
// creep a little at each step.
btTransform BulletWorld::bodyFrame(const Rigidbody& rb, Vec3 position, Quat rotation) {
    return toBt(rotation, position + rotation * rb.centerOfMass());
}

// The nearest registered body upwards wins, starting with the object itself. A Rigidbody without a
// record is passed over, which is how colliders fall through to a higher body, or become static,
// when theirs leaves.
BodyRecord* BulletWorld::findBodyFor(GameObject& o) const {
    for (GameObject* p = &o; p; p = p->parent())
        if (Rigidbody* rb = p->get<Rigidbody>(); rb && rb->record_) return rb->record_;
    return nullptr;
}

// ---- colliders ----------------------------------------------------------------------------------

void BulletWorld::addCollider(Collider& c) {
    used_ = true;
    if (c.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &c;
    r.id = nextColliderId_++;
    r.index = colliders_.size();
    colliders_.push_back(std::move(owned));
    c.record_ = &r;
    attach(r);
}

void BulletWorld::removeCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    contacts_.forget(r->id);
    detach(*r);
    c.record_ = nullptr;
    // The last record fills the gap, so removal costs the same at any position but the order of
    // the list is not kept. The moved record's index must be corrected at once. If the removed
    // record is the last one, it moves onto itself and is then popped.
    size_t i = r->index;
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void BulletWorld::colliderChanged(Collider& c, bool triggerChanged) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    if (triggerChanged) contacts_.forget(r->id);
    // Detaching and attaching again rebuilds the shape and also looks up the owning body afresh.
    // The record and its id survive, so the registration counts as the same one for contacts.
    detach(*r);
    attach(*r);
}

void BulletWorld::attach(ColliderRecord& r) {
    Collider& c = *r.collider;
    GameObject& o = c.gameObject();
    r.trigger = c.isTrigger();
    r.body = findBodyFor(o);
    r.shape = std::make_unique<BuiltShape>();
    buildShape(c.shape(), r.body != nullptr, *r.shape);
    r.layer = o.layer();
    // A solid collider on a body gets no object of its own and becomes part of the body's shape.
    // Its empty object pointer is the mark that detach and syncIn go by later.
    if (r.body && !r.trigger) {
        r.body->solids.push_back(&r);
        rebuildBody(*r.body);
        return;
    }
    const btTransform place = colliderPlacement(c);
    if (r.trigger) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.shape->shape.get());
        // A trigger on a body is moved by the world with the body, like a kinematic object.
        int kind = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Without a contact response Bullet still finds the overlaps, but the solver pushes
        // nothing apart.
        r.object->setCollisionFlags(kind | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape->shape.get());
        r.object = std::make_unique<btRigidBody>(info);
    }
    r.object->setWorldTransform(place);
    r.object->setUserIndex(kColliderObject);
    r.object->setUserPointer(&r);
    if (r.body) {
        const Transform& t = r.body->rigidbody->transform();
        // The offset is measured between the placements as scripts see them and then applied to
        // the frame Bullet holds, because the two may differ between steps. If the trigger sits 2
        // m above its object while Bullet has the body at height 5, it is placed at height 7, in
        // line with the body it will move with.
        r.local = bodyFrame(*r.body->rigidbody, t.position(), t.rotation()).inverse() * place;
        r.object->setWorldTransform(r.body->body->getWorldTransform() * r.local);
        r.body->triggers.push_back(&r);
    }
    r.cachedPosition = o.transform().position();
    r.cachedRotation = o.transform().rotation();
    addOwnObject(r);
}

void BulletWorld::detach(ColliderRecord& r) {
    if (r.object) {
        removeOwnObject(r);
        if (r.body) {
            auto& list = r.body->triggers;
            list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        }
        r.object.reset();
    } else if (r.body) {
        auto& list = r.body->solids;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        // The body must let go of this shape before it is freed below, since its collision shape
        // is either this one or a compound pointing to it.
        rebuildBody(*r.body);
    }
    r.body = nullptr;
    r.shape.reset();
}

void BulletWorld::addOwnObject(ColliderRecord& r) {
    const int group = groupOf(r.layer), mask = maskOf(r.layer);
    if (auto* rb = btRigidBody::upcast(r.object.get())) {
        world_->addRigidBody(rb, group, mask);  // static: Bullet keeps it asleep
    } else {
        world_->addCollisionObject(r.object.get(), group, mask);
        // A trigger follows the sleep state of its body, and syncOut switches it when that
        // changes. A trigger without a body starts asleep, so syncIn has to refresh its bounds by
        // hand when it moves.
        r.object->forceActivationState(r.body && r.body->awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    // New overlaps are looked for around active objects, so the body is woken for its new trigger,
    // or the neighbours are woken when the object stands alone.
    if (r.body) r.body->body->activate(true);
    else wakeAround(*r.object);
}

void BulletWorld::removeOwnObject(ColliderRecord& r) {
    // A sleeping body would otherwise hang in the air after the floor under it was removed. A
    // trigger on a body holds nothing up and needs no such wake.
    if (!r.body) wakeAround(*r.object);
    world_->removeCollisionObject(r.object.get());
}

void BulletWorld::wakeAround(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The 5 cm on each side reaches bodies that rest on the object with a small gap. For a box
    // whose top is at height 1, a body whose bounds start at 1.02 is still found.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    WakeBodies wake;
    broadphase_->aabbTest(lo - slack, hi + slack, wake);
}

// ---- bodies -------------------------------------------------------------------------------------

void BulletWorld::addBody(Rigidbody& rb) {
    used_ = true;
    if (rb.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.rigidbody = &rb;
    b.index = bodies_.size();
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    const Transform& t = rb.transform();
    b.cachedPosition = t.position();
    b.cachedRotation = t.rotation();
    b.body->setWorldTransform(bodyFrame(rb, b.cachedPosition, b.cachedRotation));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.layer = rb.gameObject().layer();
    bodies_.push_back(std::move(owned));
    rb.record_ = &b;

    // Colliders already in the world that now move with this body: on its object, or under it
    // with no nearer body.
    for (Collider* c : rb.gameObject().getAllInChildren<Collider>())
        if (c->record_ && findBodyFor(c->gameObject()) == &b && c->record_->body != &b) {
            detach(*c->record_);
            attach(*c->record_);
        }
    rebuildBody(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBt(rb.velocity_));
        b.body->setAngularVelocity(toBt(rb.angularVelocity_));
    }
    // Put to sleep at the first step, once the object's colliders have all joined the body.
    b.sleepsAtFirstStep = rb.startAsleep_ && !rb.enteredWorld_;
    rb.enteredWorld_ = true;
    for (size_t i = 0; i < waitingVehicles_.size();) {
        RaycastVehicle* v = waitingVehicles_[i];
        if (&v->gameObject() == &rb.gameObject()) {
            waitingVehicles_.erase(waitingVehicles_.begin() + static_cast<long>(i));
            buildVehicle(*v, b);
        } else {
            ++i;
        }
    }
}

void BulletWorld::removeBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    while (!b->vehicles.empty()) {
        RaycastVehicle* v = b->vehicles.back();
        tearDownVehicle(*v);
        // The vehicle is parked and not dropped: addBody builds it again if a body on the same
        // object is registered later.
        waitingVehicles_.push_back(v);
    }
    rb.velocity_ = fromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(b->body->getAngularVelocity());
    removeFromWorld(*b);
    // Cleared before the colliders are attached again, or findBodyFor would return the body that
    // is leaving.
    rb.record_ = nullptr;
    // Its colliders now belong to a body further up, or are static.
    std::vector<ColliderRecord*> moving = b->solids;
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    for (ColliderRecord* r : moving) {
        // Triggers have an object in the world and go through detach, which also edits the body's
        // trigger list; that is why the loop runs over a copy. Solid colliders skip it, as it
        // would rebuild the leaving body once for each of them.
        if (r->object) detach(*r);
        r->body = nullptr;
        r->shape.reset();
        attach(*r);
    }
    size_t i = b->index;
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

// The light path leaves shape and placements alone. A change that shifts the body's frame, such as
// a new centre of mass, needs the rebuild, because the local placement of its colliders is
// measured from that frame.
void BulletWorld::bodySettingsChanged(Rigidbody& rb, bool rebuild) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    if (rebuild) {
        rebuildBody(*b);
    } else {
        applyDynamics(*b);
    }
}

void BulletWorld::removeFromWorld(BodyRecord& b) {
    if (!b.body->isInWorld()) return;
    world_->removeRigidBody(b.body.get());
}

void BulletWorld::addToWorld(BodyRecord& b) {
    world_->addRigidBody(b.body.get(), groupOf(b.layer), maskOf(b.layer));
    // Bullet files a body without mass under the static ones; a kinematic body must stay awake
    // to carry its object's moves, and a dynamic one wakes so its contacts are found again.
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    else b.body->activate(true);
}

// Sets the body's shape from its solid colliders, placed as their objects are now.
void BulletWorld::rebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    if (!rb.record_) return;  // being taken apart
    // The body leaves the world while its shape changes, so that Bullet drops the pairs and
    // contacts it found with the old shape.
    removeFromWorld(b);
    const Transform& t = rb.transform();
    const btTransform frame = bodyFrame(rb, t.position(), t.rotation());
    const btTransform toBody = frame.inverse();
    for (ColliderRecord* r : b.solids) r->local = toBody * colliderPlacement(*r->collider);
    for (ColliderRecord* r : b.triggers) r->local = toBody * colliderPlacement(*r->collider);

    // The old compound stays alive until the body points to its new shape.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    if (b.solids.empty()) {
        b.body->setCollisionShape(b.empty.get());
    } else if (b.solids.size() == 1 && nearlyIdentity(b.solids.front()->local)) {
        // A lone collider sitting at the body's frame is used as it is, which spares Bullet the
        // extra compound layer. With an offset or a turn it needs the compound, as that is what
        // carries a local placement.
        b.body->setCollisionShape(b.solids.front()->shape->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderRecord* r : b.solids) b.compound->addChildShape(r->local, r->shape->shape.get());
        b.body->setCollisionShape(b.compound.get());
    }
    old.reset();
    b.body->setWorldTransform(frame);
    // Comes before addToWorld, because Bullet gives world gravity to a body as it is added unless
    // the flag set here forbids it, and sorts bodies by the static flag that a zero mass sets.
    applyDynamics(b);
    addToWorld(b);
    placeTriggers(b);
}

// Mass, inertia, kinematic state, gravity, rotation freeze, sleeping and fast-motion settings.
void BulletWorld::applyDynamics(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    const btCollisionShape* shape = body.getCollisionShape();
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    if (!b.solids.empty()) shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet works out a kinematic body's velocity from the distance between this transform
        // and the current one. Making them equal means the switch itself causes no velocity.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        if (body.isInWorld()) body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        const btScalar mass = rb.clampedMass();
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a body without shape still turns
        if (!b.solids.empty()) shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // A velocity Bullet derived from scripted moves is not carried over, so a body released
        // from kinematic control starts at rest.
        if (wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(ACTIVE_TAG);
        }
        // A plain activate cannot take a body out of DISABLE_DEACTIVATION, so the state is forced.
        // A body that carries a vehicle keeps it and does not fall asleep.
        if (b.vehicles.empty() && body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity as a force, mass times acceleration, so this must follow
        // setMassProps. The flag keeps the world's own gravity from being written over a body that
        // has opted out.
        body.setGravity(toBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setAngularFactor(rb.freezeRotation() ? 0 : 1);
    body.setDamping(0, 0);  // drag is applied by the world, see Rigidbody::drag
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Fast, small bodies (a missile) sweep a sphere along their path so they cannot pass
    // through a wall between two steps.
    const btScalar smallest = b.solids.empty() ? 0 : half[half.minAxis()];
    // Half extents of 0.1, 0.1 and 0.5 m give 0.1 as the smallest: the sweep starts once the body
    // moves more than 0.1 m in a step, with a sphere of radius 0.08 m that stays inside the shape.
    // A threshold of 0 turns sweeping off, as happens for kinematic, shapeless or extremely thin
    // bodies.
    if (!b.kinematic && smallest > 0.01f) {
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(0.8f * smallest);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

void BulletWorld::placeTriggers(BodyRecord& b) {
    const btTransform& frame = b.body->getWorldTransform();
    for (ColliderRecord* r : b.triggers) {
        r->object->setWorldTransform(frame * r->local);
        // The step refreshes the bounds of active objects by itself; for a sleeping body's
        // triggers it has to be done here, or they would be looked for at their old place.
        if (!b.awake) world_->updateSingleAabb(r->object.get());
    }
}

// ---- vehicles -----------------------------------------------------------------------------------

void BulletWorld::addVehicle(RaycastVehicle& v) {
    used_ = true;
    if (v.record_) return;
    Rigidbody* rb = v.gameObject().get<Rigidbody>();
    if (rb && rb->record_) buildVehicle(v, *rb->record_);
    else if (std::find(waitingVehicles_.begin(), waitingVehicles_.end(), &v) == waitingVehicles_.end())
        waitingVehicles_.push_back(&v);
}

void BulletWorld::removeVehicle(RaycastVehicle& v) {
    waitingVehicles_.erase(std::remove(waitingVehicles_.begin(), waitingVehicles_.end(), &v), waitingVehicles_.end());
    if (v.record_) tearDownVehicle(v);
}

void BulletWorld::buildVehicle(RaycastVehicle& v, BodyRecord& b) {
    // The component holds this record through a plain pointer, and tearDownVehicle is where it is
    // deleted.
    auto* rec = new VehicleRecord;
    rec->body = &b;
    rec->raycaster = std::make_unique<VehicleRaycaster>(*world_, v, *b.body);
    rec->vehicle = std::make_unique<EngineRaycastVehicle>(rec->tuning, b.body.get(), *rec->raycaster);
    rec->vehicle->setCoordinateSystem(0, 1, 2);
    v.record_ = rec;
    b.vehicles.push_back(&v);
    for (int i = 0; i < v.wheelCount(); ++i) {
        const WheelSettings& w = v.wheelSettings(i);
        // Wheel positions are given from the object's origin, while Bullet measures them from the
        // centre of mass. A connection at (0.8, -0.2, 1.3) with the centre of mass at (0, -0.4, 0)
        // becomes (0.8, 0.2, 1.3).
        btVector3 at = toBt(w.connectionPoint - b.rigidbody->centerOfMass());
        // The reference points into the vehicle's wheel array, which may move when it grows, so it
        // must not be kept past this turn of the loop.
        btWheelInfo& info = rec->vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength,
                                                   w.radius, rec->tuning, w.front);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.compressionDamping;
        info.m_wheelsDampingRelaxation = w.relaxationDamping;
        // Bullet takes this one length in centimetres: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
        info.m_maxSuspensionForce = w.maxSuspensionForce;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        v.pushInputs(i);
    }
    rec->vehicle->resetSuspension();
    world_->addAction(rec->vehicle.get());
}

void BulletWorld::tearDownVehicle(RaycastVehicle& v) {
    VehicleRecord* rec = v.record_;
    if (!rec) return;
    // The world calls its actions in every step, so the vehicle is taken out before it is deleted.
    world_->removeAction(rec->vehicle.get());
    auto& list = rec->body->vehicles;
    list.erase(std::remove(list.begin(), list.end(), &v), list.end());
    v.record_ = nullptr;
    delete rec;
}

// ---- the step -----------------------------------------------------------------------------------

void BulletWorld::step(float dt) {
    used_ = true;
    syncIn();
    applyDrag(dt);
    for (auto& owned : bodies_) {
        owned->linearBeforeStep = owned->body->getLinearVelocity();
        owned->angularBeforeStep = owned->body->getAngularVelocity();
    }
    world_->stepSimulation(dt, 0, dt);
    syncOut();
    contacts_.update(*dispatcher_, events_);
    dispatch();
}

// Whatever scripts changed since the last step: placements (teleports, kinematic moves, moved
// static colliders) and layers.
void BulletWorld::syncIn() {
    for (auto& owned : bodies_) {
        BodyRecord& b = *owned;
        Rigidbody& rb = *b.rigidbody;
        const Transform& t = rb.transform();
        if (b.layer != rb.gameObject().layer()) {
            b.layer = rb.gameObject().layer();
            removeFromWorld(b);
            addToWorld(b);
            for (ColliderRecord* r : b.triggers) r->layer = -1;  // refiltered below
        }
        const auto [p, q] = t.pose();
        const bool moved = p != b.cachedPosition || q != b.cachedRotation;
        if (b.sleepsAtFirstStep) {
            b.sleepsAtFirstStep = false;
            if (!moved) b.rigidbody->sleep();  // a body moved before its first step was placed by a script
        }
        if (!moved) continue;
        b.cachedPosition = p;
        b.cachedRotation = q;
        const btTransform frame = bodyFrame(rb, p, q);
        b.body->setWorldTransform(frame);
        if (!b.kinematic) {
            // A teleport: no velocity comes of it (Bullet works a kinematic body's velocity out
            // from its move, so a kinematic body keeps its previous placement here).
            b.body->setInterpolationWorldTransform(frame);
            b.body->activate(true);
            b.awake = true;
        }
        placeTriggers(b);
    }
    for (auto& owned : colliders_) {
        ColliderRecord& r = *owned;
        if (!r.object) continue;
        const GameObject& o = r.collider->gameObject();
        if (r.layer != o.layer()) {
            removeOwnObject(r);
            r.layer = o.layer();
            addOwnObject(r);
        }
        if (r.body) continue;  // moves with its body
        // Most colliders of a level never move: their placement is not worked out again.
        if (r.cachedFrom.unchanged(o.transform())) continue;
        r.cachedFrom.take(o.transform());
        const auto [p, q] = o.transform().pose();
        if (p == r.cachedPosition && q == r.cachedRotation) continue;
        wakeAround(*r.object);
        r.cachedPosition = p;
        r.cachedRotation = q;
        r.object->setWorldTransform(colliderPlacement(*r.collider));
        world_->updateSingleAabb(r.object.get());
        wakeAround(*r.object);
    }
}

void BulletWorld::applyDrag(float dt) {
    for (auto& owned : bodies_) {
        BodyRecord& b = *owned;
        if (b.kinematic || !b.body->isActive()) continue;
        const float drag = b.rigidbody->drag(), angular = b.rigidbody->angularDrag();
        // Dividing by 1 + drag * dt slows the body without ever turning it round, however large
        // the drag. At 10 m/s, a drag of 0.5 and a dt of 0.02 s leave about 9.9 m/s; with drag *
        // dt at 3 the speed falls to 2.5, where multiplying by 1 - 3 would give -20.
        if (drag > 0) b.body->setLinearVelocity(b.body->getLinearVelocity() * (1 / (1 + drag * dt)));
        if (angular > 0) b.body->setAngularVelocity(b.body->getAngularVelocity() * (1 / (1 + angular * dt)));
    }
}

// Awake bodies hand their new pose to their objects.
void BulletWorld::syncOut() {
    for (auto& owned : bodies_) {
        BodyRecord& b = *owned;
        // For a kinematic body the object leads and Bullet follows, so nothing is written back.
        if (b.kinematic) continue;
        const bool awake = b.body->isActive();
        if (!awake) {
            // The triggers are switched just on the change between awake and asleep, not in each
            // step.
            if (b.awake)
                for (ColliderRecord* r : b.triggers) r->object->forceActivationState(ISLAND_SLEEPING);
            b.awake = false;
            continue;
        }
        if (!b.awake)
            for (ColliderRecord* r : b.triggers) r->object->forceActivationState(ACTIVE_TAG);
        b.awake = true;
        const btTransform& frame = b.body->getWorldTransform();
        const Quat q = fromBt(frame.getRotation());
        Rigidbody& rb = *b.rigidbody;
        Transform& t = rb.transform();
        const Vec3 position = fromBt(frame.getOrigin()) - q * rb.centerOfMass();
        if (!rb.gameObject().parent()) {
            // A root's local pose is its world pose: keep what was written instead of reading it back.
            t.setLocalPosition(position);
            t.setLocalRotation(q);
            b.cachedPosition = position;
            b.cachedRotation = t.localRotation();
        } else {
            t.setPosition(position);
            t.setRotation(q);
            // Under a parent the pose goes through the parent's transform and may come back
            // slightly rounded. The cache takes what a later read returns; with the written value
            // syncIn could see a teleport in each step and keep the body awake.
            b.cachedPosition = t.position();
            b.cachedRotation = t.rotation();
        }
        placeTriggers(b);
    }
}

// ---- contacts -----------------------------------------------------------------------------------

void BulletWorld::dispatch() {
    if (events_.empty()) return;
    // The loop runs over a list of its own, so events_ can be filled while callbacks run without
    // disturbing it. Swapping also lets both vectors keep their memory from step to step.
    delivering_.swap(events_);
    events_.clear();
    for (const ContactEvent& e : delivering_) {
        deliver(e, true);
        deliver(e, false);
    }
    delivering_.clear();
}

// Tells one side's scripts of a contact: the components of the collider's object and, when it
// differs, of its body's object.
void BulletWorld::deliver(const ContactEvent& e, bool toA) {
    const Handle<Collider>& selfHandle = toA ? e.a : e.b;
    const Handle<Collider>& otherHandle = toA ? e.b : e.a;
    const uint32_t selfId = toA ? e.idA : e.idB, otherId = toA ? e.idB : e.idA;
    for (int target = 0; target < 2; ++target) {
        // Checked again for the second target, because a callback of the first may have disabled
        // or destroyed either collider.
        if (!stillRegistered(selfHandle, selfId) || !stillRegistered(otherHandle, otherId)) return;
        Collider& self = *selfHandle;
        Collider& other = *otherHandle;
        Rigidbody* selfBody = self.attachedRigidbody();
        GameObject* to = &self.gameObject();
        if (target == 1) {
            if (!selfBody || &selfBody->gameObject() == to) return;
            to = &selfBody->gameObject();
        }
        // Goes on instead of returning, since a collider's object may be on its way out while the
        // parent that carries the body stays.
        if (pendingDestroy(*to)) continue;
        Collision collision;
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
        // An exit has no contact left to describe, so these fields keep their defaults.
        if (e.enter) {
            collision.point = e.point;
            // Each side receives the normal pointing towards itself, and the velocity as its own
            // minus the other's. For a ball falling at 5 m/s onto a static floor, the ball is told
            // (0, -5, 0) and the floor (0, 5, 0).
            collision.normal = toA ? e.normalTowardsA : -e.normalTowardsA;
            collision.relativeVelocity =
                velocityBeforeStepAt(self.record(), e.point) - velocityBeforeStepAt(other.record(), e.point);
        }
        Handle<GameObject> object(to);
        // A callback may add or remove components or destroy the object, so the handle and the
        // size are tested on each turn and an index is used, which a growing list does not
        // invalidate.
        for (size_t i = 0; object && i < object->components().size(); ++i) {
            Component* c = object->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (e.trigger) {
                if (e.enter) c->onTriggerEnter(other);
                else c->onTriggerExit(other);
            } else {
                if (e.enter) c->onCollisionEnter(collision);
                else c->onCollisionExit(collision);
            }
        }
    }
}

// ---- queries ------------------------------------------------------------------------------------

bool BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    used_ = true;
    const float length = direction.length();
    if (!(length > 1e-9f) || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, kLongestQuery);
    const Vec3 d = direction / length;
    const btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
    ClosestRayCallback cb(filter, from, to);
    nearestRayHit(*world_, cb);
    if (!cb.collider) return false;
    hit.collider = cb.collider->collider;
    hit.rigidbody = cb.collider->body ? cb.collider->body->rigidbody : nullptr;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + d * hit.distance;
    hit.normal = fromBt(cb.normal).normalized();
    if (dot(hit.normal, d) > 0) hit.normal = -hit.normal;  // the back of a mesh triangle
    return true;
}

bool BulletWorld::spherecast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                             const QueryFilter& filter) {
    used_ = true;
    const float length = direction.length();
    if (!(length > 1e-9f) || !(maxDistance > 0) || !(radius > 0)) return false;
    maxDistance = std::min(maxDistance, kLongestQuery);
    const Vec3 d = direction / length;
    btSphereShape sphere(radius);
    ClosestSweepCallback cb(filter);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + d * maxDistance));
    world_->convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    hit.collider = cb.collider->collider;
    hit.rigidbody = cb.collider->body ? cb.collider->body->rigidbody : nullptr;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = fromBt(cb.point);
    hit.normal = fromBt(cb.normal).normalized();
    if (dot(hit.normal, d) > 0) hit.normal = -hit.normal;
    return true;
}

}  // namespace md
