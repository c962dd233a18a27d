/*
 * Keeps a vehicle's wheel settings and driver inputs in the component and mirrors them into a
 * Bullet vehicle while one exists. The component's record is null outside the world, so setters
 * store first and push only when it is set, and readers fall back to a resting pose. In each
 * vehicle update the brakes are scaled, the list of grounds is cleared, and Bullet then casts the
 * wheel rays through VehicleRaycaster, which remembers the collider under each wheel for ground()
 * and wheel().
 */
#include "engine/physics/raycast_vehicle.h"

#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/vehicle_record.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/registry.h"

namespace md {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

}  // namespace

RaycastVehicle::~RaycastVehicle() {
    // onDisable does not clear world_, so removeVehicle must accept a vehicle that has already
    // been taken out.
    if (world_) world_->bullet().removeVehicle(*this);
}

int RaycastVehicle::addWheel(const WheelSettings& wheel) {
    wheels_.push_back(wheel);
    // Grows together with wheels_, so the one range check in valid() covers both vectors.
    inputs_.push_back({});
    // Bullet fixes a vehicle's wheels when it is built, so a vehicle in the world is built anew.
    if (world_ && record_) {
        // The settings and inputs belong to the component, so taking the vehicle out and adding it
        // again does not lose them.
        world_->bullet().removeVehicle(*this);
        world_->bullet().addVehicle(*this);
    }
    return wheelCount() - 1;
}

void RaycastVehicle::setEngineForce(int wheel, float newtons) {
    if (!valid(wheel)) return;
    inputs_[static_cast<size_t>(wheel)].engine = newtons;
    pushInputs(wheel);
}

void RaycastVehicle::setBrake(int wheel, float force) {
    if (!valid(wheel)) return;
    inputs_[static_cast<size_t>(wheel)].brake = force;
    pushInputs(wheel);
}

void RaycastVehicle::setSteering(int wheel, float degrees) {
    if (!valid(wheel)) return;
    inputs_[static_cast<size_t>(wheel)].steering = degrees;
    pushInputs(wheel);
}

float RaycastVehicle::engineForce(int wheel) const {
    return valid(wheel) ? inputs_[static_cast<size_t>(wheel)].engine : 0;
}

float RaycastVehicle::brake(int wheel) const { return valid(wheel) ? inputs_[static_cast<size_t>(wheel)].brake : 0; }

float RaycastVehicle::steering(int wheel) const {
    return valid(wheel) ? inputs_[static_cast<size_t>(wheel)].steering : 0;
}

// Callers have already checked the wheel number. The brake is not sent here:
// EngineRaycastVehicle::updateVehicle reads it from the component at every update, because its
// value depends on the step length.
void RaycastVehicle::pushInputs(int wheel) {
    if (!record_) return;
    const Inputs& in = inputs_[static_cast<size_t>(wheel)];
    btRaycastVehicle& v = *record_->vehicle;
    v.applyEngineForce(in.engine, wheel);
    // Bullet turns the wheel about the chassis's up axis; with the axle along -X a positive
    // angle swings the wheel's forward towards +X, to the right.
    v.setSteeringValue(in.steering * kRadiansPerDegree, wheel);
    // A sleeping chassis is not moved by the simulation, so without this a new input could go
    // unnoticed until something else woke the body.
    v.getRigidBody()->activate(true);
}

void RaycastVehicle::setFrictionSlip(int wheel, float slip) {
    if (!valid(wheel)) return;
    // Stored for a later rebuild of the vehicle, and written to the live wheel below so that it
    // counts without one.
    wheels_[static_cast<size_t>(wheel)].frictionSlip = slip;
    if (record_) record_->vehicle->getWheelInfo(wheel).m_frictionSlip = slip;
}

Collider* RaycastVehicle::ground(int wheel) const {
    if (!valid(wheel) || !record_ || !record_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact) return nullptr;
    return record_->raycaster->ground(static_cast<size_t>(wheel));
}

WheelState RaycastVehicle::wheel(int wheel) const {
    WheelState s;
    if (!valid(wheel)) return s;
    const WheelSettings& w = wheels_[static_cast<size_t>(wheel)];
    const Quat chassis = transform().rotation();
    const float steer = steering(wheel);
    // Outside the world the wheel hangs at its full rest length, steered but not rolled. A
    // connection point at (0.8, 0.2, 1.3) with a rest length of 0.3 puts the wheel centre at (0.8,
    // -0.1, 1.3) in the object's axes.
    if (!record_) {
        s.suspensionLength = w.suspensionRestLength;
        s.position = transform().position() + chassis * (w.connectionPoint - Vec3::up() * w.suspensionRestLength);
        s.orientation = chassis * Quat::angleAxis(steer, Vec3::up());
        return s;
    }
    const btWheelInfo& info = record_->vehicle->getWheelInfo(wheel);
    s.grounded = info.m_raycastInfo.m_isInContact;
    // In the air the contact point, normal and ground keep their defaults, so callers must test
    // grounded first.
    if (s.grounded) {
        s.contactPoint = fromBt(info.m_raycastInfo.m_contactPointWS);
        s.contactNormal = fromBt(info.m_raycastInfo.m_contactNormalWS);
        s.ground = record_->raycaster->ground(static_cast<size_t>(wheel));
    }
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    // Bullet counts in radians: 1.5708 becomes 90 degrees.
    s.rotation = info.m_rotation / kRadiansPerDegree;
    s.skid = info.m_skidInfo;
    s.position = fromBt(info.m_worldTransform.getOrigin());
    // Our own axes (not Bullet's wheel frame): steer about up, then roll about the axle, so a
    // wheel model made in the object's axes can take the orientation as it is.
    s.orientation = chassis * Quat::angleAxis(steer, Vec3::up()) * Quat::angleAxis(s.rotation, Vec3::right());
    return s;
}

int RaycastVehicle::groundedWheelCount() const {
    int n = 0;
    for (int i = 0; i < wheelCount(); ++i)
        if (record_ && record_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

float RaycastVehicle::forwardSpeed() const {
    const Rigidbody* rb = gameObject().get<Rigidbody>();
    // Only the part of the velocity along the forward axis counts. A car facing +Z with velocity
    // (3, 0, 4) reports 4, and a pure sideways slide reports 0.
    return rb ? dot(rb->velocity(), transform().forward()) : 0;
}

void RaycastVehicle::onEnable() {
    // Without a PhysicsWorld subsystem world_ is null and the vehicle never becomes ready. The
    // record is not set here; BulletWorld, a friend class, has access to it.
    world_ = engine().subsystem<PhysicsWorld>();
    if (world_) world_->bullet().addVehicle(*this);
}

void RaycastVehicle::onDisable() {
    if (world_) world_->bullet().removeVehicle(*this);
}

void RaycastVehicle::describe(nlohmann::json& out) const {
    out["wheels"] = wheelCount();
    out["groundedWheels"] = groundedWheelCount();
    out["forwardSpeed"] = forwardSpeed();
}

// Wheels are not reflected, so code has to add them with addWheel.
void RaycastVehicle::reflect(Reflector<RaycastVehicle>& r) { r.field<&RaycastVehicle::groundLayers_>("groundLayers"); }

void EngineRaycastVehicle::updateVehicle(btScalar step) {
    const RaycastVehicle& owner = raycaster_.vehicle();
    // Bullet takes the brake as the largest impulse for one step, so newtons are multiplied by the
    // step length: 3000 N over 0.02 s is 60 newton-seconds. Passing the force unscaled would make
    // braking depend on the step rate.
    for (int i = 0; i < getNumWheels(); ++i) setBrake(owner.brake(i) * step, i);
    // Must come before the base update, which casts the rays that fill the list.
    raycaster_.beginUpdate(static_cast<size_t>(getNumWheels()));
    btRaycastVehicle::updateVehicle(step);
}

// ---- the wheel rays -----------------------------------------------------------------------------

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const RaycastVehicle& vehicle,
                                   const btCollisionObject& chassis)
    : world_(world), vehicle_(vehicle), chassis_(chassis) {}

void VehicleRaycaster::beginUpdate(size_t wheels) {
    grounds_.assign(wheels, Handle<Collider>());
    next_ = 0;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Bullet does not say which wheel a ray is for, but its update casts one ray per wheel in
    // index order, so counting the calls gives the wheel. The count moves on even when the ray
    // misses, which keeps later wheels on their own slots.
    const size_t wheel = next_++;
    QueryFilter filter;
    filter.layers = vehicle_.groundLayers();
    // The ray starts at the suspension point, often inside the chassis's own shape, which it would
    // otherwise hit first.
    filter.ignore = &chassis_;
    ClosestRayCallback cb(filter, from, to);
    nearestRayHit(world_, cb);
    if (!cb.collider) return nullptr;
    // The fraction runs from 0 at the start to 1 at the end: a ray from height 1 to height 0 with
    // fraction 0.4 hits at height 0.6.
    result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
    btVector3 normal = cb.normal;
    // A zero normal is left alone, since normalizing it would divide by zero.
    if (normal.length2() > 0) normal.normalize();
    // For a ray pointing down, a normal of (0, -1, 0) gives a positive dot product and is flipped
    // to (0, 1, 0), so the suspension pushes the chassis away from the ground.
    if (normal.dot(to - from) > 0) normal = -normal;  // the back of a mesh triangle
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = cb.m_closestHitFraction;
    if (wheel < grounds_.size()) grounds_[wheel] = Handle<Collider>(cb.collider->collider);
    // Bullet only tests the answer for null and then treats the ground as fixed.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

Collider* VehicleRaycaster::ground(size_t wheel) const {
    // The index is out of range before the first update, and for a wheel added since the last one.
    return wheel < grounds_.size() ? grounds_[wheel].get() : nullptr;
}

}  // namespace md
