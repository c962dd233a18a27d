#pragma once
// A rigid body: gives its object mass, velocity and a place in the physics simulation. The body
// takes the colliders of its object and of the children that have no body of their own; with no
// collider it still falls, but touches nothing.
//
// The object's transform and the body stay in step: a placement set by a script (a respawn, a
// teleport) moves the body at the next physics step, and after each step the object takes the
// body's pose. A kinematic body is moved only by its object's transform; forces and contacts do
// not move it, and it pushes dynamic bodies out of its way.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/force_mode.h"

namespace md {

template <class T>
class Reflector;
class PhysicsWorld;
struct BodyRecord;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Kilograms; at least 0.001.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Linear drag: every physics step the velocity is multiplied by 1 / (1 + drag * dt), so any
    // drag >= 0 slows the body without ever reversing it. 0: none.
    float drag() const { return drag_; }
    void setDrag(float drag);
    // The same for the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    // Turning kinematic stops the body where it is; turning dynamic again starts it at rest.
    void setKinematic(bool on);
    // No rotation from contacts, forces or torques (the angular velocity can still be set).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    // The centre of mass in the object's own axes, metres from its origin (scale not applied).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    // Metres per second, world axes.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // The velocity of a world point moving with the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // Forces act through the centre of mass. Force and Acceleration act over the next physics
    // step; Impulse and VelocityChange at once. A kinematic body ignores them.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    // A push away from an explosion at `centre`: full `force` at the centre, falling linearly to
    // zero at `radius` (a radius <= 0 reaches everywhere at full force). It points from the centre
    // lowered by `upwardsModifier` metres towards the body's centre of mass, so a blast at the
    // body itself pushes it straight up.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // A body at rest for a while sleeps: it costs almost nothing until something touches it,
    // a force or velocity is given to it, or it is woken.
    bool isSleeping() const;
    void wakeUp();
    void sleep();
    // A body placed at rest in a scene may start asleep: from the first physics step it costs
    // nothing until a touch, a force, a velocity or wakeUp wakes it, instead of solving its
    // resting contacts for the two seconds it takes to fall asleep. Only for bodies placed where
    // they rest: one placed in the air stays there until something wakes it.
    bool startsAsleep() const { return startAsleep_; }
    void setStartAsleep(bool on) { startAsleep_ = on; }

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<Rigidbody>& r);

    // The engine's side, for engine/physics.
    BodyRecord* record() const { return record_; }

private:
    friend class BulletWorld;
    void applySettings();
    float clampedMass() const;
    // Wakes the body in the world, and cancels a start asleep still to come, so that what is
    // given to the body before its first step is not lost.
    void wakeInWorld();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool startAsleep_ = false;
    bool enteredWorld_ = false;  // start asleep applies on the first entry only
    Vec3 centerOfMass_;
    // Kept while the body is not in the world (its object inactive), and given back on return.
    Vec3 velocity_;
    Vec3 angularVelocity_;

    PhysicsWorld* world_ = nullptr;
    BodyRecord* record_ = nullptr;
};

}  // namespace md
