#pragma once
// What a script hears about a solid contact (onCollisionEnter / onCollisionExit): the other side.
// The pointers are valid during the callback only; keep Handles to remember them.
#include "engine/math/vec.h"

namespace md {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    // The other side's collider.
    Collider* collider = nullptr;
    // The other side's rigid body, or nullptr when its collider is static.
    Rigidbody* rigidbody = nullptr;
    // The other side's object: its rigid body's object when it has one, else its collider's.
    // Tag filters test this object's tag.
    GameObject* gameObject = nullptr;
    // On enter: a point of the contact, in world space, and the contact normal pointing from the
    // other side towards this one. Zero on exit.
    Vec3 point;
    Vec3 normal;
    // On enter: this side's velocity minus the other side's at the contact point, as they met:
    // taken before the physics step resolved the contact (a 21 m/s hit on a wall reports about
    // 21 m/s, though the body has all but stopped by the time the callback runs).
    Vec3 relativeVelocity;
};

}  // namespace md
