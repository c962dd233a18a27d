#pragma once
// Engine-private: the Bullet side of PhysicsWorld. Included only by the .cpp files of
// engine/physics (the components and the engine-level wrappers built on the world, such as
// RaycastVehicle); no header that game or package code includes may include it.
//
// Everything changes at once, between steps: a collider or body that is enabled joins the Bullet
// world in its onEnable, and one that is disabled leaves it in its onDisable. A rigid body's
// collision shape is one of its solid colliders used directly (one collider at the body's centre)
// or a compound of them; triggers and static colliders are collision objects of their own.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/contact_tracker.h"
#include "engine/physics/bullet/query_callbacks.h"
#include "engine/physics/bullet/records.h"
#include "engine/physics/collision_table.h"
#include "engine/physics/raycast_hit.h"

namespace md {

class Engine;
class GameObject;
class Rigidbody;
class Collider;
class RaycastVehicle;

// Which pairs of collision objects Bullet may consider at all: the layer table (through the
// filter group and mask of each object), never two parts of one body, a solid pair only with a
// dynamic body on one side, a trigger pair only with a body on one side.
class PairRules : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    static bool allowed(const btCollisionObject* o0, const btCollisionObject* o1);
};

class BulletWorld {
public:
    BulletWorld(Engine& engine, const CollisionTable& table);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Whoever holds the raw world may change it, so the world counts as used from then on.
    btDiscreteDynamicsWorld& dynamics() {
        used_ = true;
        return *world_;
    }
    Engine& engine() { return engine_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    const CollisionTable& table() const { return table_; }
    void setTable(const CollisionTable& table);
    // The filter group and mask of an object on `layer`.
    static int groupOf(int layer) { return static_cast<int>(1u << layer); }
    int maskOf(int layer) const { return static_cast<int>(table_.row(layer)); }

    // Registration, from the components' onEnable and onDisable.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addVehicle(RaycastVehicle& v);
    void removeVehicle(RaycastVehicle& v);
    // A setting of a body changed: mass, gravity, rotation freeze, kinematic, centre of mass.
    void bodySettingsChanged(Rigidbody& rb, bool rebuild);
    // A collider's shape, centre or trigger switch changed. Its contacts go on, unless it
    // changed between solid and trigger.
    void colliderChanged(Collider& c, bool triggerChanged);

    // One physics step of exactly `dt` seconds, then the contact callbacks.
    void step(float dt);

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter);
    bool spherecast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    const QueryFilter& filter);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // Nothing is registered: no body, collider or vehicle.
    bool empty() const;
    // Nothing was ever registered, stepped or queried: the world is exactly as it was made.
    bool pristine() const { return !used_; }
    int awakeBodyCount() const;

    // The body's frame in Bullet (at its centre of mass) for an object placement.
    static btTransform bodyFrame(const Rigidbody& rb, Vec3 position, Quat rotation);

private:
    BodyRecord* findBodyFor(GameObject& o) const;
    void attach(ColliderRecord& r);
    void detach(ColliderRecord& r);
    void addOwnObject(ColliderRecord& r);
    void removeOwnObject(ColliderRecord& r);
    void rebuildBody(BodyRecord& b);
    void applyDynamics(BodyRecord& b);
    void addToWorld(BodyRecord& b);
    void removeFromWorld(BodyRecord& b);
    void placeTriggers(BodyRecord& b);
    void wakeAround(const btCollisionObject& o);
    void buildVehicle(RaycastVehicle& v, BodyRecord& b);
    void tearDownVehicle(RaycastVehicle& v);

    void syncIn();
    void applyDrag(float dt);
    void syncOut();
    void dispatch();
    void deliver(const ContactEvent& e, bool toA);

    Engine& engine_;
    CollisionTable table_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btGjkEpaPenetrationDepthSolver> depthSolver_;
    std::unique_ptr<btConvexConvexAlgorithm::CreateFunc> faceOnMesh_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairRules rules_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<RaycastVehicle*> waitingVehicles_;  // enabled, but their body is not in the world
    uint32_t nextColliderId_ = 1;
    bool used_ = false;  // set by everything that can leave state in Bullet's caches
    ContactTracker contacts_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> delivering_;
};

}  // namespace md
