#pragma once
// A driven vehicle on the engine's raycast vehicle: engine and torque curve, gearbox, brakes,
// hand-brake, boost, speed-sensitive steering, and turning the body in the air. It needs a
// Rigidbody on its object (the chassis) and takes its wheels from the VehicleWheel children;
// a RaycastVehicle on the object is used, or added when there is none.
//
// Inputs are kept until changed and act at each physics step: the pedals (accel, brake, ebrake
// for the hand-brake, 0..1), steer (-1 left .. 1 right), boost, the pitch, yaw and roll of the
// body while no wheel touches the ground (-1..1), and the shift buttons, pressed or held. With
// the automatic gearbox the brake pedal reverses from a standstill, and in reverse the two
// pedals swap roles, as drivers of two-pedal cars expect.
//
//   {"type": "Vehicle", "maxTorque": 320, "gearRatios": [3.2, 2.1, 1.5, 1.15, 0.92], "brakeForce": 11000}
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "packages/vehicle/gearbox.h"

namespace md {
class RaycastVehicle;
class Rigidbody;
}  // namespace md

namespace pkg {

class VehicleWheel;

class Vehicle : public md::Behaviour {
public:
    // Engine: peak torque (newton-metres) times the curve's share at the engine's speed.
    float maxTorque = 320;
    std::vector<md::Vec2> torqueCurve = {{1000, 0.65f}, {4200, 1.0f}, {6800, 0.8f}};  // (rpm, share)
    float idleRpm = 900;
    float redlineRpm = 6800;   // the limiter cuts the drive above it
    float freeRevRate = 9000;  // rpm per second the engine revs with no wheel to hold it back
    // Gearbox.
    std::vector<float> gearRatios = {3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseRatio = 4.5f;
    float finalDrive = 3.7f;
    bool automatic = true;
    float shiftUpRpm = 6000;
    float shiftDownRpm = 3000;
    float shiftTime = 0.15f;
    // Brakes, in newtons shared by the wheels they act on.
    float brakeForce = 11000;
    float frontBrakeShare = 0.6f;  // of brakeForce on the steered wheels
    float handbrakeForce = 7000;   // on the hand-brake wheels
    float coastBrakeForce = 350;   // with neither pedal: drag of the drivetrain
    // Engine braking: newton-metres the engine holds back with at the redline (less at lower
    // revs) while the drive pedal is up and a gear is in.
    float engineBrakeTorque = 60;
    // Air resistance: newtons per (metre per second) squared, against the motion.
    float airDrag = 0.9f;
    // Boost: metres per second squared along the vehicle's forward while it is on.
    float boostAcceleration = 6;
    // Steering: the limit narrows from maxSteerAngle at a standstill to highSpeedSteerAngle at
    // steerLimitSpeed (m/s) and above; the wheels turn at steerRate degrees a second.
    float maxSteerAngle = 35;
    float highSpeedSteerAngle = 7;
    float steerLimitSpeed = 35;
    float steerRate = 200;
    // The steering input ramps in and out rather than snapping (keys and buttons give 0 or 1):
    // input units a second towards a larger lock (at a standstill; 40% of it at steerLimitSpeed),
    // and back towards the centre.
    float steerRiseRate = 3;
    float steerReturnRate = 5;
    // Turning the body while no wheel is on the ground, radians per second squared at full
    // input, about the vehicle's right (pitch), up (yaw) and forward (roll) axes.
    md::Vec3 airRotation = {3, 2.5f, 3.5f};
    // Crashes: a chassis hit closing at crashSpeed (m/s) or more sets the crashing flag for crashTime seconds.
    float crashSpeed = 8;
    float crashTime = 1;
    // A vehicle lying on its roof or side, nearly still, for uprightAfter seconds (0: never) is
    // set back on its wheels where it lies, uprightLift metres up.
    float uprightAfter = 2;
    float uprightLift = 1;

    // Inputs.
    void setAccel(float f);
    void setBrake(float f);
    void setSteer(float f);
    void setEbrake(float f);
    void setBoost(bool on);
    void setPitch(float f);
    void setYaw(float f);
    void setRoll(float f);
    void setUpshiftHold(float f);
    void setDownshiftHold(float f);
    void pressUpshift();
    void pressDownshift();
    // Air control: turn the body at once, in world space, by (its right direction x f) or (its
    // forward direction x s) as Euler angles in degrees. Nothing is kept as an input.
    void rotateForward(float f);
    void rotateSide(float s);

    float accel() const { return accel_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    float ebrake() const { return ebrake_; }
    bool boost() const { return boost_; }

    // State.
    int groundedWheels() const;
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    bool crashing() const { return crashLeft_ > 0; }
    // Metres per second along the vehicle's forward axis, negative when reversing.
    float speed() const;
    float rpm() const { return rpm_; }
    int gear() const { return gearbox_.gear(); }
    // Degrees the steered wheels are turned, positive to the right.
    float steerAngle() const { return steerAngle_; }
    // The steering input after its ramp, -1..1.
    float rampedSteer() const { return rampedSteer_; }
    // Sets the vehicle on its wheels where it stands, at rest, keeping its heading.
    void setUpright();
    // The steering limit at `speed` m/s.
    float steerLimit(float speed) const;
    md::Rigidbody* body() const { return body_.get(); }

    void awake() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onCollisionEnter(const md::Collision& contact) override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<Vehicle>& r);

private:
    struct Wheel {
        md::Handle<VehicleWheel> part;
        int index = 0;  // in the raycast vehicle
        bool steered = false, driven = false, handbrake = false;
        float radius = 0;
        float grip = 0;  // its own, on the road
    };
    GearboxSettings gearboxSettings() const;
    void addWheels();
    void steerWheels(float dt, float speed);
    void drive(float dt, float speed);
    // A driven wheel on the ground ties the engine's speed to the road's.
    bool drivenWheelOnGround() const;
    float engineSpeed(float ratio, bool held, float drivePedal, float speed, float dt) const;
    void pushBody(int grounded);
    // Grip and rolling resistance of the ground under each wheel.
    void feelGround();
    void watchUpright(float dt);
    bool ready() const { return chassis_ && body_; }

    float accel_ = 0, brake_ = 0, steer_ = 0, ebrake_ = 0;
    bool boost_ = false;
    md::Vec3 rotationInput_;  // pitch, yaw, roll
    float upshiftHold_ = 0, downshiftHold_ = 0;

    md::Handle<md::RaycastVehicle> chassis_;
    md::Handle<md::Rigidbody> body_;
    std::vector<Wheel> wheels_;
    int drivenCount_ = 0, steeredCount_ = 0, handbrakeCount_ = 0;
    float drivenRadius_ = 0;  // mean radius of the driven wheels
    Gearbox gearbox_;
    float rpm_ = 0;
    float steerAngle_ = 0;
    float rampedSteer_ = 0;
    float crashLeft_ = 0;
    float upsideDownFor_ = 0;
    float rollingDragForce_ = 0;  // newtons, this step
};

}  // namespace pkg
