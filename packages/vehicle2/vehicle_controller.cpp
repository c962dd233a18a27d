/*
 * Drives a raycast vehicle from four stored inputs: steering, throttle, brake and hand-brake. On
 * waking it builds the chassis wheels from where the wheel objects stand; each physics step then
 * turns the inputs into a steering angle and per-wheel engine and brake forces, and lateUpdate
 * copies the simulated wheel poses back onto the objects. The setters only store clamped values,
 * which stay in force until set again. Without a Rigidbody no chassis is set up, and the stepping
 * methods return at once.
 */
#include "packages/vehicle2/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"

namespace pkg {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

md::Vec3 flat(md::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void VehicleController::setSteerInput(float f) { steer_ = md::clamp(f, -1, 1); }
void VehicleController::setThrottleInput(float f) { throttle_ = md::clamp(f, -1, 1); }
void VehicleController::setBrakeInput(float f) { brake_ = md::clamp01(f); }
void VehicleController::setHandbrakeInput(float f) { handbrake_ = md::clamp01(f); }

float VehicleController::forwardSpeed() const { return chassis_ ? chassis_->forwardSpeed() : 0; }

int VehicleController::groundedWheels() const { return chassis_ ? chassis_->groundedWheelCount() : 0; }

void VehicleController::awake() {
    body_ = gameObject().get<md::Rigidbody>();
    if (!body_) {
        log().warning(gameObject().path() + ": a VehicleController needs a Rigidbody on its object");
        return;
    }
    md::RaycastVehicle* chassis = gameObject().get<md::RaycastVehicle>();
    chassis_ = chassis ? chassis : &gameObject().addComponent<md::RaycastVehicle>();
    for (const auto& wheel : wheels) {
        md::WheelSettings w;
        // An empty entry still gets a wheel, centred on the vehicle's origin, so that indices_ and
        // wheels stay in step for lateUpdate.
        const md::Vec3 centre = wheel ? transform().inverseTransformPoint(wheel->transform().position()) : md::Vec3{};
        // The object marks the wheel's centre with the spring fully extended, so the mount lies
        // one spring length above: a centre at 0.35 and a spring of 0.3 give 0.65.
        w.connectionPoint = centre + md::Vec3::up() * suspensionLength;
        w.radius = wheelRadius;
        w.suspensionRestLength = suspensionLength;
        w.maxSuspensionTravel = suspensionTravel;
        w.suspensionStiffness = suspensionStiffness;
        w.compressionDamping = suspensionDamping;
        w.relaxationDamping = suspensionDamping * 0.6f;
        w.frictionSlip = grip;
        // indices_ has not grown yet, so its size is this wheel's own place in the list.
        w.front = front(indices_.size());
        indices_.push_back(chassis_->addWheel(w));
    }
}

// The force fades in a straight line to nothing at the top speed: with topSpeed 20, half throttle
// at speed 10 gives 0.5 * 0.5, a quarter of maxDriveForce. Speed is negative when rolling
// backwards, hence the plus for reverse. Driving against the current motion, the clamp holds the
// factor at 1, so the force does not grow with speed. The floor of 0.1 avoids dividing by a top
// speed of zero.
float VehicleController::driveForce(float speed) const {
    if (throttle_ > 0) return maxDriveForce * throttle_ * md::clamp01(1 - speed / std::max(topSpeed, 0.1f));
    if (throttle_ < 0) return maxReverseForce * throttle_ * md::clamp01(1 + speed / std::max(topReverseSpeed, 0.1f));
    return 0;
}

void VehicleController::fixedUpdate() {
    if (!chassis_ || !body_ || indices_.empty()) return;
    const float dt = time().fixedDeltaTime();
    // The angle closes on the asked one by at most steerRate a second: a rate of 90 and a step of
    // 0.02 s allow 1.8 per step.
    steerAngle_ = md::moveTowards(steerAngle_, steer_ * maxSteerAngle, steerRate * dt);
    const size_t count = indices_.size();
    // Counted first because the forces are totals for the vehicle, shared among the wheels they
    // act on. A count of zero is never divided by, since no wheel then passes the test.
    size_t drivenCount = 0, rearCount = 0;
    for (size_t i = 0; i < count; ++i) {
        drivenCount += driven(i);
        rearCount += !front(i);
    }
    const float drive = driveForce(forwardSpeed());
    const bool coasting = throttle_ == 0 && brake_ == 0;
    for (size_t i = 0; i < count; ++i) {
        const int wheel = indices_[i];
        float force = driven(i) ? drive / static_cast<float>(drivenCount) : 0;
        float braking = brake_ * maxBrakeForce / static_cast<float>(count);
        // The hand-brake adds to the foot brake: both fully on, with two rear wheels of four, each
        // rear wheel gets a quarter of maxBrakeForce plus half of handbrakeForce.
        const bool handbraked = !front(i) && handbrake_ > 0;
        if (handbraked) braking += handbrake_ * handbrakeForce / static_cast<float>(rearCount);
        if (coasting) braking += rollingResistance / static_cast<float>(count);
        // The physics ignores the brake of a wheel that drives.
        if (brake_ > 0 || handbraked) force = 0;
        if (front(i) && chassis_->steering(wheel) != steerAngle_) chassis_->setSteering(wheel, steerAngle_);
        if (chassis_->engineForce(wheel) != force) chassis_->setEngineForce(wheel, force);
        if (chassis_->brake(wheel) != braking) chassis_->setBrake(wheel, braking);
    }
}

void VehicleController::resetVehicle() {
    // Only the heading is kept, so a rolled vehicle comes back upright. The limit of 0.01 is on
    // the squared length: it means forward lies within about six degrees of vertical.
    md::Vec3 ahead = flat(transform().forward());
    // Standing on its nose or its tail, the roof shows which way it was heading.
    if (ahead.sqrLength() < 0.01f) ahead = flat(transform().up()) * (transform().forward().y < 0 ? 1.0f : -1.0f);
    const float heading = ahead.sqrLength() > 0 ? std::atan2(ahead.x, ahead.z) * kDegrees : 0;
    transform().setPosition(transform().position() + md::Vec3::up() * resetLift);
    transform().setRotation(md::Quat::euler(0, heading, 0));
    // The stored inputs are kept, so steering still held starts turning the wheels again at the
    // next step.
    steerAngle_ = 0;
    if (body_) {
        body_->setVelocity(md::Vec3::zero());
        body_->setAngularVelocity(md::Vec3::zero());
    }
}

void VehicleController::lateUpdate() {
    if (!chassis_) return;
    // Bounded by both lists, since indices_ is filled once in awake and wheels may have changed
    // length since.
    for (size_t i = 0; i < indices_.size() && i < wheels.size(); ++i) {
        md::GameObject* wheel = wheels[i].get();
        if (!wheel) continue;
        const md::WheelState s = chassis_->wheel(indices_[i]);
        wheel->transform().setPosition(s.position);
        wheel->transform().setRotation(s.orientation);
    }
}

void VehicleController::describe(nlohmann::json& out) const {
    out["forwardSpeed"] = forwardSpeed();
    out["groundedWheels"] = groundedWheels();
    out["steerAngle"] = steerAngle_;
}

void VehicleController::reflect(md::Reflector<VehicleController>& r) {
    r.field<&VehicleController::wheels>("wheels")
        .field<&VehicleController::frontWheels>("frontWheels")
        .field<&VehicleController::frontDrive>("frontDrive")
        .field<&VehicleController::rearDrive>("rearDrive")
        .field<&VehicleController::wheelRadius>("wheelRadius")
        .field<&VehicleController::suspensionLength>("suspensionLength")
        .field<&VehicleController::suspensionTravel>("suspensionTravel")
        .field<&VehicleController::suspensionStiffness>("suspensionStiffness")
        .field<&VehicleController::suspensionDamping>("suspensionDamping")
        .field<&VehicleController::grip>("grip")
        .field<&VehicleController::maxDriveForce>("maxDriveForce")
        .field<&VehicleController::maxReverseForce>("maxReverseForce")
        .field<&VehicleController::topSpeed>("topSpeed")
        .field<&VehicleController::topReverseSpeed>("topReverseSpeed")
        .field<&VehicleController::maxBrakeForce>("maxBrakeForce")
        .field<&VehicleController::handbrakeForce>("handbrakeForce")
        .field<&VehicleController::rollingResistance>("rollingResistance")
        .field<&VehicleController::maxSteerAngle>("maxSteerAngle")
        .field<&VehicleController::steerRate>("steerRate")
        .field<&VehicleController::resetLift>("resetLift")
        .state<&VehicleController::steer_>("steerInput")
        .state<&VehicleController::throttle_>("throttleInput")
        .state<&VehicleController::brake_>("brakeInput")
        .state<&VehicleController::handbrake_>("handbrakeInput")
        .op<&VehicleController::setSteerInput>("setSteerInput")
        .op<&VehicleController::setThrottleInput>("setThrottleInput")
        .op<&VehicleController::setBrakeInput>("setBrakeInput")
        .op<&VehicleController::setHandbrakeInput>("setHandbrakeInput")
        .op<&VehicleController::resetVehicle>("resetVehicle");
}

}  // namespace pkg
