/*
 * Forwards physics calls to the single BulletWorld it owns, and decides when a scene load swaps
 * that world for a fresh one. The collision table is read from the project at construction. From
 * then on it lives inside the BulletWorld, as gravity does, so both have to be carried across a
 * swap.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet/bullet_world.h"
#include "engine/scene/content_library.h"

namespace md {
namespace {

CollisionTable readTable(Engine& engine) {
    const ContentLibrary* content = engine.content();
    // With no content there is no project to read, and the default table is used.
    if (!content) return {};
    std::vector<ContentError> errors;
    CollisionTable table = CollisionTable::read(content->project(), *content, errors);
    for (const ContentError& e : errors) engine.log().error(e.toString());
    return table;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<BulletWorld>(engine, readTable(engine))) {}

// Defined here because destroying the unique_ptr needs the complete BulletWorld type, which the
// header only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::sceneStarting(const std::string& /*name*/, int /*buildIndex*/) {
    if (!impl_->empty()) return;  // bodies kept across scene loads keep their world
    // A world nothing has touched yet (the first scene of a run) is already fresh; making
    // Bullet's pools again costs about a sixth of a level's load.
    if (impl_->pristine()) return;
    // These are copies, not references, because they must outlive the world destroyed just below.
    const CollisionTable table = impl_->table();
    const Vec3 gravity = impl_->gravity();
    // Destroying the old world first means the two never exist together. References taken earlier
    // through bullet() dangle from here on, and impl_ is null while the new world is being built.
    impl_.reset();
    impl_ = std::make_unique<BulletWorld>(engine_, table);
    impl_->setGravity(gravity);
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }

void PhysicsWorld::setGravity(Vec3 g) { impl_->setGravity(g); }

const CollisionTable& PhysicsWorld::collisionTable() const { return impl_->table(); }

void PhysicsWorld::setCollisionTable(const CollisionTable& table) { impl_->setTable(table); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    // The change is made on a copy and handed over whole, taking the same setTable path as
    // setCollisionTable.
    CollisionTable table = impl_->table();
    table.set(a, b, collide);
    impl_->setTable(table);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask layers,
                           QueryTriggers triggers) {
    QueryFilter filter;
    filter.layers = layers;
    filter.triggers = triggers == QueryTriggers::Collide;
    return impl_->raycast(origin, direction, maxDistance, hit, filter);
}

bool PhysicsWorld::spherecast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              LayerMask layers, QueryTriggers triggers) {
    QueryFilter filter;
    filter.layers = layers;
    filter.triggers = triggers == QueryTriggers::Collide;
    return impl_->spherecast(origin, radius, direction, maxDistance, hit, filter);
}

int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

int PhysicsWorld::awakeBodyCount() const { return impl_->awakeBodyCount(); }

void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }

}  // namespace md
