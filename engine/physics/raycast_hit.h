#pragma once
// What a ray or sphere cast found. The pointers are valid until the next physics step or the end
// of the frame, whichever comes first; keep Handles to remember them.
#include "engine/math/vec.h"

namespace md {

class Collider;
class GameObject;
class Rigidbody;

// Whether queries see trigger colliders. Triggers are left out unless asked for.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's rigid body, or nullptr for a static one
    Vec3 point;                      // world space; for a sphere cast, the point touched on the collider
    Vec3 normal;                     // the surface normal at the point, towards the caster
    float distance = 0;              // along the direction, from the origin to the ray's (or sphere centre's) stop

    GameObject* gameObject() const;  // the hit collider's object
};

}  // namespace md
