#pragma once
// A plain vehicle on the engine's raycast vehicle, tuned with a handful of numbers: a drive force
// that fades out towards the top speed, brakes, a hand-brake on the rear wheels and steering.
// It needs a Rigidbody on its object; its wheels are the objects in `wheels`, front wheels first,
// each placed in the template at the wheel's centre with the spring unloaded. The controller
// places them where the wheels are as the vehicle drives.
//
// Inputs are kept until changed: steer -1 (left) .. 1 (right); throttle -1 (full reverse) .. 1
// (full ahead); brake and hand-brake 0..1.
//
//   {"type": "VehicleController", "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"], "maxDriveForce": 7000}
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class RaycastVehicle;
class Rigidbody;
}  // namespace md

namespace pkg {

class VehicleController : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> wheels;
    int frontWheels = 2;  // the first ones: they steer
    bool frontDrive = false;
    bool rearDrive = true;
    // Wheels and springs.
    float wheelRadius = 0.35f;
    float suspensionLength = 0.3f;
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 22;  // per kilogram of the vehicle
    float suspensionDamping = 4;     // relative units, on compression; a little over half on rebound
    float grip = 1.8f;
    // Drive and brakes, newtons shared by the wheels they act on.
    float maxDriveForce = 7000;
    float maxReverseForce = 3500;
    float topSpeed = 38;        // metres per second ahead, where the drive force has faded to nothing
    float topReverseSpeed = 9;  // metres per second backwards
    float maxBrakeForce = 12000;
    float handbrakeForce = 8000;
    float rollingResistance = 300;
    float maxSteerAngle = 32;  // degrees
    float steerRate = 160;     // degrees per second
    float resetLift = 0.5f;    // metres a reset raises the vehicle, so its wheels come down on the ground

    void setSteerInput(float f);
    void setThrottleInput(float f);
    void setBrakeInput(float f);
    void setHandbrakeInput(float f);
    float steerInput() const { return steer_; }
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float handbrakeInput() const { return handbrake_; }

    // Metres per second along the vehicle's forward axis, negative when moving backwards.
    float forwardSpeed() const;
    int groundedWheels() const;
    // Sets the vehicle upright where it stands, at rest: the same place (raised by resetLift),
    // the same heading, no roll or pitch, no speed and no spin.
    void resetVehicle();

    void awake() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<VehicleController>& r);

private:
    bool front(size_t wheel) const { return static_cast<int>(wheel) < frontWheels; }
    bool driven(size_t wheel) const { return front(wheel) ? frontDrive : rearDrive; }
    float driveForce(float speed) const;

    float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
    float steerAngle_ = 0;
    md::Handle<md::RaycastVehicle> chassis_;
    md::Handle<md::Rigidbody> body_;
    std::vector<int> indices_;  // each wheel's number in the raycast vehicle
};

}  // namespace pkg
