#pragma once
// The physics world (on Bullet): rigid bodies, colliders, the layer collision table, contacts and
// queries. Installed as a subsystem: each fixed step, after the fixed updates, `fixedStep` advances
// the simulation by exactly that step and then reports the contacts that began and ended to the
// scripts of both sides. Find it with `engine().subsystem<PhysicsWorld>()`.
//
// Contacts. A pair of colliders is in contact while their shapes touch (triggers: overlap), and
// at least one side has a rigid body. Solid contacts need a dynamic (non-kinematic) body on one
// side; trigger contacts any body. Each side's scripts hear of it: the components of the
// collider's object and, when that differs, of its rigid body's object. Only enabled components of
// objects active in the hierarchy are called; an object whose destroy is pending hears nothing.
// A contact whose collider is disabled, deactivated or destroyed ends without an exit callback.
#include <memory>

#include "engine/core/engine.h"
#include "engine/math/vec.h"
#include "engine/physics/collision_table.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace md {

class BulletWorld;

class PhysicsWorld : public Subsystem {
public:
    static constexpr float kDefaultGravity = -9.81f;

    // Reads the layer collision table from the engine's project file; mistakes in it are logged
    // as errors (with the file and JSON path) and the rest of the table is kept.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    const CollisionTable& collisionTable() const;
    // Takes effect at the next step, for the pairs already touching too.
    void setCollisionTable(const CollisionTable& table);
    void setLayersCollide(int a, int b, bool collide);

    // The nearest collider hit by a ray from `origin` along `direction` (need not be unit
    // length) within `maxDistance` metres, among colliders whose object's layer is in `layers`.
    // Queries see the world as of the last step, plus colliders enabled since.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask layers = LayerMask::everything(), QueryTriggers triggers = QueryTriggers::Ignore);
    // The same for a sphere of `radius` swept along the ray. Colliders it already overlaps at the
    // origin are not reported.
    bool spherecast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    LayerMask layers = LayerMask::everything(), QueryTriggers triggers = QueryTriggers::Ignore);

    // Counts, for tests and benchmarks.
    int bodyCount() const;
    int awakeBodyCount() const;

    void fixedStep(float dt) override;
    // A scene starts on a fresh world when nothing of the old one is left: Bullet's caches (the
    // order of its pair cache, its broadphase tree) keep the history of earlier scenes, and a
    // level must play the same as the run's first scene or its tenth (a replay watched in the
    // same run relies on it).
    void sceneStarting(const std::string& name, int buildIndex) override;

    // The engine's side, for engine/physics and the engine-level wrappers built on it.
    BulletWorld& bullet() { return *impl_; }
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    std::unique_ptr<BulletWorld> impl_;
};

}  // namespace md
