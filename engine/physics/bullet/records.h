#pragma once
// Engine-private (includes Bullet): what the physics world keeps for each registered rigid body
// and collider. Every Bullet collision object points back at its record through its user
// pointer, and its user index says which kind of record that is.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/bullet/shape_factory.h"

namespace md {

class Collider;
class Rigidbody;
class RaycastVehicle;
struct BodyRecord;

enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    uint32_t id = 0;  // kept while the collider stays enabled, even when it moves to another body
    bool trigger = false;
    BodyRecord* body = nullptr;  // the body it moves with, or nullptr when static
    btTransform local;           // placement in the body's frame (attached colliders)
    std::unique_ptr<BuiltShape> shape;
    // Static colliders and triggers have a collision object of their own; a body's solid
    // colliders are children of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    size_t index = 0;     // in BulletWorld's list of colliders
    int layer = -1;       // as the world last filtered it
    Vec3 cachedPosition;  // the object's placement as last seen (static colliders)
    Quat cachedRotation;
    PoseStamp cachedFrom;  // what that placement was worked out from
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the solid colliders are not used directly
    std::unique_ptr<btEmptyShape> empty;        // the shape of a body without solid colliders
    std::vector<ColliderRecord*> solids;        // in the order of the compound's children
    std::vector<ColliderRecord*> triggers;
    std::vector<RaycastVehicle*> vehicles;
    size_t index = 0;  // in BulletWorld's list of bodies
    int layer = -1;
    bool kinematic = false;
    bool awake = true;               // as of the last step; its triggers follow this
    bool sleepsAtFirstStep = false;  // Rigidbody::startsAsleep, until the first step or a wake
    Vec3 cachedPosition;             // the object's placement as the world last wrote or read it
    Quat cachedRotation;
    // Velocities as the last step began, before its solver resolved the step's contacts: a
    // contact that begins reports how fast the sides met, not what the solver left of it.
    btVector3 linearBeforeStep{0, 0, 0};
    btVector3 angularBeforeStep{0, 0, 0};
};

// Which collider of a collision object a contact point or query hit belongs to. `child` is the
// index Bullet reports for the object's shape (a compound's child index).
inline ColliderRecord* colliderAt(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->solids.size() == 1) return b->solids.front();
    if (child >= 0 && static_cast<size_t>(child) < b->solids.size()) return b->solids[static_cast<size_t>(child)];
    return nullptr;
}

// The body a collision object belongs to: itself, the owner of an attached trigger, or none.
inline BodyRecord* bodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

}  // namespace md
