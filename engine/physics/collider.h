#pragma once
// The base of every collider: a shape in its object's space, solid or trigger. A collider on an
// object with a rigid body (or under one, with no body of its own in between) moves with that
// body; several of them form the body's compound shape. A collider without a rigid body is
// static: it is part of the level, and only bodies touch it.
//
// The component's enabled switch turns it on and off: a disabled collider makes no contacts and is
// invisible to queries. Contacts are reported to the scripts of both sides after each physics step.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace md {

template <class T>
class Reflector;
class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// What a collider stands for, worked out by its class for the physics world: the shape in the
// object's own axes, with the object's scale already applied (except a mesh's, given as `scale`).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 halfExtents;                             // box
    float radius = 0;                             // sphere, capsule
    float height = 0;                             // capsule, end to end
    int axis = 1;                                 // capsule: 0 = x, 1 = y, 2 = z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;  // mesh: three vertex indices per triangle
    Vec3 scale = Vec3::one();                     // mesh
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // Offset of the shape's centre in the object's own axes (scaled with the object).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 local);
    // The rigid body this collider moves with, or nullptr when it is static or not in the world.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<Collider>& r);

    // The engine's side, for engine/physics.
    ColliderRecord* record() const { return record_; }

protected:
    // A subclass calls this after it changed its shape at run time.
    void shapeChanged();

private:
    friend class BulletWorld;
    bool isTrigger_ = false;
    Vec3 center_;
    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

}  // namespace md
