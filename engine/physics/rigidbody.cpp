/*
 * Holds a body's settings and passes forces, velocities and sleep requests to its Bullet body. The
 * record decides where motion lives: while it is set, velocities are read from and written to
 * Bullet, and otherwise the component's own copies stand in. Setters that change how the body is
 * simulated report to BulletWorld, which either refreshes the settings or, when asked, enters the
 * body anew. Calls that give the body motion also wake it, since Bullet does not move a sleeping
 * body.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/physics_world.h"
#include "engine/registry/registry.h"

namespace md {
namespace {

// Keeps the mass above zero: impulses are divided by it, and Bullet treats a mass of zero as a
// static body.
constexpr float kLightest = 0.001f;

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_ && record_) world_->bullet().removeBody(*this);
}

// Clamped again on use because mass_ is also reflected as a plain field, which does not go through
// setMass.
float Rigidbody::clampedMass() const { return std::max(mass_, kLightest); }

void Rigidbody::setMass(float kilograms) {
    mass_ = std::max(kilograms, kLightest);
    applySettings();
}

void Rigidbody::setDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applySettings();
}

void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must not reach the lines below, which would wipe the kept
    // velocities.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // Which pairs may touch depends on it, so the body goes through the broadphase again.
    if (world_ && record_) world_->bullet().bodySettingsChanged(*this, true);
    // These are the copies used outside the world. Clearing them keeps an old velocity from
    // returning later.
    velocity_ = {};
    angularVelocity_ = {};
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    applySettings();
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    // As in setKinematic, true asks for more than the plain refresh applySettings requests with
    // false.
    if (world_ && record_) world_->bullet().bodySettingsChanged(*this, true);
}

void Rigidbody::applySettings() {
    if (world_ && record_) world_->bullet().bodySettingsChanged(*this, false);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (record_) return fromBt(record_->body->getCenterOfMassPosition());
    // With the object at (0, 2, 0), unrotated, and a local centre of (0, -0.5, 0), the result is
    // (0, 1.5, 0).
    return transform().position() + transform().rotation() * centerOfMass_;
}

Vec3 Rigidbody::velocity() const { return record_ ? fromBt(record_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (isKinematic_) return;
    if (!record_) {
        velocity_ = v;
        return;
    }
    record_->body->setLinearVelocity(toBt(v));
    wakeInWorld();
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ ? fromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (isKinematic_) return;
    if (!record_) {
        angularVelocity_ = w;
        return;
    }
    record_->body->setAngularVelocity(toBt(w));
    wakeInWorld();
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    // Adds the turning part, the angular velocity crossed with the arm from the centre of mass.
    // Moving at (0, 0, 10) and turning at (0, 2, 0), a point 3 metres along +X has velocity (0, 0,
    // 4).
    return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    if (!record_) {
        // Out of the world nothing is simulated, but a kick given now is kept for the return.
        if (mode == ForceMode::Impulse) velocity_ += force / clampedMass();
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btRigidBody& b = *record_->body;
    wakeInWorld();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides forces by the mass, so multiplying first cancels it: 5 m/s² on 2 kg is
        // applied as 10 N.
        case ForceMode::Acceleration: b.applyCentralForce(f * clampedMass()); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    // Unlike addForce, no mode is kept for later when the body is outside the world.
    if (isKinematic_ || !record_) return;
    btRigidBody& b = *record_->body;
    wakeInWorld();
    const btVector3 t = toBt(torque);
    const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        // Inverting Bullet's inverse tensor gives the inertia itself. Bullet then multiplies by
        // the inverse again, leaving the angular acceleration that was asked for.
        case ForceMode::Acceleration: b.applyTorque(invInertia.inverse() * t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Bullet's torque calls apply the angular factor themselves, but setting the velocity
        // directly does not. Without it, a blocked axis would start to turn.
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (isKinematic_ || !record_) return;
    btRigidBody& b = *record_->body;
    wakeInWorld();
    // Bullet expects the arm from the centre of mass, in world axes, not a world position.
    const btVector3 rel = toBt(worldPosition) - b.getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * clampedMass(), rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // Scaled by the mass, the impulse changes the centre's velocity by exactly the given
        // amount; the spin still depends on the arm and the inertia.
        case ForceMode::VelocityChange: b.applyImpulse(f * clampedMass(), rel); break;
    }
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    const Vec3 target = worldCenterOfMass();
    const float distance = md::distance(target, centre);
    float falloff = 1;
    if (radius > 0) {
        if (distance >= radius) return;
        // A force of 100 with radius 10 and a body 4 metres away gives a falloff of 0.6, so 60.
        // The distance is taken from the real centre; only the direction uses the lowered one.
        falloff = 1 - distance / radius;
    }
    Vec3 direction = target - (centre - Vec3::up() * upwardsModifier);
    // A blast at the body itself has no direction of its own: it lifts.
    direction = direction.sqrLength() > 1e-12f ? direction.normalized() : Vec3::up();
    // Acts through the centre of mass, so a blast adds no spin, and addForce's rules for kinematic
    // bodies and bodies outside the world apply.
    addForce(direction * (force * falloff), mode);
}

// Kinematic bodies and bodies outside the world always count as awake.
bool Rigidbody::isSleeping() const { return record_ && !isKinematic_ && !record_->body->isActive(); }

void Rigidbody::wakeUp() {
    if (record_) wakeInWorld();
}

// Needs a record, so callers check for one first.
void Rigidbody::wakeInWorld() {
    record_->sleepsAtFirstStep = false;
    record_->body->activate(true);
}

void Rigidbody::sleep() {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    // Cleared before sleeping so that the old motion does not resume when the body wakes.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // The forced call sets the state even on a body whose deactivation is disabled, where
    // setActivationState would leave it unchanged.
    b.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::onEnable() {
    world_ = engine().subsystem<PhysicsWorld>();
    // Without a physics world the body keeps working on its stored velocities.
    if (world_) world_->bullet().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->bullet().removeBody(*this);
}

void Rigidbody::describe(nlohmann::json& out) const {
    out["velocity"] = Codec<Vec3>::write(velocity());
    out["angularVelocity"] = Codec<Vec3>::write(angularVelocity());
    out["sleeping"] = isSleeping();
}

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    // Fields point straight at the members, while the operations go through the setters and so
    // also update a body in the world.
    r.field<&Rigidbody::mass_>("mass")
        .field<&Rigidbody::drag_>("drag")
        .field<&Rigidbody::angularDrag_>("angularDrag")
        .field<&Rigidbody::useGravity_>("useGravity")
        .field<&Rigidbody::isKinematic_>("isKinematic")
        .field<&Rigidbody::freezeRotation_>("freezeRotation")
        .field<&Rigidbody::centerOfMass_>("centerOfMass")
        .field<&Rigidbody::startAsleep_>("startAsleep")
        .op<&Rigidbody::setKinematic>("setKinematic")
        .op<&Rigidbody::setUseGravity>("setUseGravity")
        .op<&Rigidbody::wakeUp>("wakeUp");
}

}  // namespace md
