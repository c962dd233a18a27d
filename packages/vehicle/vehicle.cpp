/*
 * Turns the stored driver inputs into wheel forces, brakes, steering angles and body forces once
 * per physics step. awake finds the body and the raycast chassis and registers the wheels; until
 * both exist, fixedUpdate does nothing. Each step then reads the ground, steers, drives, pushes
 * the body and watches for a rollover, in that order, because the rolling drag summed over the
 * wheels is applied later to the body. The gearbox picks the ratio, the ratio and road speed give
 * the revs, and the revs give the torque. lateUpdate copies the simulated wheel poses back to the
 * wheel objects.
 */
#include "packages/vehicle/vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/surface.h"
#include "packages/vehicle/torque_curve.h"
#include "packages/vehicle/vehicle_wheel.h"

namespace pkg {
namespace {

// About 9.549. A wheel of 0.35 m radius at 20 m/s turns at 57.1 radians per second, which is about
// 546 rpm.
constexpr float kRpmPerRadianPerSecond = 60.0f / (2.0f * std::numbers::pi_v<float>);
// A shift hold counts as held above this.
constexpr float kHeld = 0.5f;
// At steerLimitSpeed and above the steering input ramps out this much more slowly.
constexpr float kHighSpeedRiseCut = 0.6f;

}  // namespace

// The setters clamp, so the step code can multiply by an input without checking its range again.
void Vehicle::setAccel(float f) { accel_ = md::clamp01(f); }
void Vehicle::setBrake(float f) { brake_ = md::clamp01(f); }
void Vehicle::setSteer(float f) { steer_ = md::clamp(f, -1, 1); }
void Vehicle::setEbrake(float f) { ebrake_ = md::clamp01(f); }
void Vehicle::setBoost(bool on) { boost_ = on; }
void Vehicle::setPitch(float f) { rotationInput_.x = md::clamp(f, -1, 1); }
void Vehicle::setYaw(float f) { rotationInput_.y = md::clamp(f, -1, 1); }
void Vehicle::setRoll(float f) { rotationInput_.z = md::clamp(f, -1, 1); }
// Holds are stored as given, since drive only compares them with kHeld.
void Vehicle::setUpshiftHold(float f) { upshiftHold_ = f; }
void Vehicle::setDownshiftHold(float f) { downshiftHold_ = f; }
// A press goes to the gearbox at once, with the settings of this moment, while a hold is only read
// at the next physics step.
void Vehicle::pressUpshift() { gearbox_.pressUp(gearboxSettings()); }
void Vehicle::pressDownshift() { gearbox_.pressDown(gearboxSettings()); }

void Vehicle::rotateForward(float f) {
    if (f != 0) transform().rotate(transform().right() * f, md::Space::World);
}

void Vehicle::rotateSide(float s) {
    if (s != 0) transform().rotate(transform().forward() * s, md::Space::World);
}

int Vehicle::groundedWheels() const { return chassis_ ? chassis_->groundedWheelCount() : 0; }

float Vehicle::speed() const { return chassis_ ? chassis_->forwardSpeed() : 0; }

// Uses the size of the speed, so reversing narrows the lock too. With the defaults, 17.5 m/s is
// half of steerLimitSpeed and gives 21 degrees. A steerLimitSpeed of 0 or less means
// highSpeedSteerAngle at any speed.
float Vehicle::steerLimit(float speed) const {
    const float t = steerLimitSpeed > 0 ? md::clamp01(std::abs(speed) / steerLimitSpeed) : 1;
    return md::lerp(maxSteerAngle, highSpeedSteerAngle, t);
}

// Built afresh for each use, so edited fields take effect at the next call. The forward ratios are
// passed by pointer to this vehicle's own list, so the result must not outlive the vehicle.
GearboxSettings Vehicle::gearboxSettings() const {
    GearboxSettings s;
    s.forwardRatios = &gearRatios;
    s.reverseRatio = reverseRatio;
    s.shiftUpRpm = shiftUpRpm;
    s.shiftDownRpm = shiftDownRpm;
    s.shiftTime = shiftTime;
    s.automatic = automatic;
    return s;
}

// Returning early without a body leaves chassis_ empty as well: ready() stays false, and speed()
// and groundedWheels() report 0.
void Vehicle::awake() {
    body_ = gameObject().get<md::Rigidbody>();
    if (!body_) {
        log().warning(gameObject().path() + ": a Vehicle needs a Rigidbody on its object");
        return;
    }
    md::RaycastVehicle* chassis = gameObject().get<md::RaycastVehicle>();
    chassis_ = chassis ? chassis : &gameObject().addComponent<md::RaycastVehicle>();
    addWheels();
    rpm_ = idleRpm;
}

// Runs once, from awake. The counts and wheels_ only grow here, so a second call would count and
// register the same wheels again.
void Vehicle::addWheels() {
    float radii = 0;
    for (VehicleWheel* part : gameObject().getAllInChildren<VehicleWheel>(true)) {
        // The wheel object sits at the wheel's centre, but the chassis wants the top of the
        // suspension in the vehicle's local space. A centre at height 0.3 with a suspensionLength
        // of 0.4 mounts at 0.7.
        const md::Vec3 centre = transform().inverseTransformPoint(part->transform().position());
        const md::Vec3 mounting = centre + md::Vec3::up() * part->suspensionLength;
        Wheel w;
        w.part = part;
        w.index = chassis_->addWheel(part->settings(mounting));
        w.steered = part->steered;
        w.driven = part->driven;
        w.handbrake = part->handbrake;
        // The floor keeps the divisions by radius in drive finite when a wheel is given a radius
        // of 0.
        w.radius = std::max(part->radius, 0.05f);
        w.grip = part->grip;
        drivenCount_ += w.driven;
        steeredCount_ += w.steered;
        handbrakeCount_ += w.handbrake;
        if (w.driven) radii += w.radius;
        wheels_.push_back(w);
    }
    // With no driven wheel the mean stays 0, which engineSpeed reads as an engine running free.
    drivenRadius_ = drivenCount_ > 0 ? radii / static_cast<float>(drivenCount_) : 0;
    if (wheels_.empty()) log().warning(gameObject().path() + ": a Vehicle without VehicleWheel children cannot drive");
}

void Vehicle::fixedUpdate() {
    if (!ready()) return;
    const float dt = time().fixedDeltaTime();
    crashLeft_ = std::max(0.0f, crashLeft_ - dt);
    // Steering and drive share this one speed, read before the step's forces are added.
    const float v = chassis_->forwardSpeed();
    feelGround();
    steerWheels(dt, v);
    drive(dt, v);
    pushBody(chassis_->groundedWheelCount());
    watchUpright(dt);
}

// Sets each wheel's friction from its own grip times the ground's, and sums the rolling resistance
// that pushBody applies later in the step. A wheel in the air falls back to road grip and adds no
// drag.
void Vehicle::feelGround() {
    const float mass = body_->mass();
    // Each wheel is taken to carry an equal part of the weight. A 1200 kg vehicle on four wheels
    // puts 2943 N on each, so grass at 0.08 adds about 235 N per wheel touching it.
    const float weightShare = mass * 9.81f / static_cast<float>(std::max(wheelCount(), 1));
    rollingDragForce_ = 0;
    for (const Wheel& w : wheels_) {
        const md::Collider* ground = chassis_->ground(w.index);
        const Surface* surface = ground ? ground->gameObject().get<Surface>() : nullptr;
        const float grip = w.grip * (surface ? surface->grip : Surface::kRoadGrip);
        if (chassis_->wheelSettings(w.index).frictionSlip != grip) chassis_->setFrictionSlip(w.index, grip);
        if (ground) rollingDragForce_ += weightShare * (surface ? surface->rollingDrag : Surface::kRoadRollingDrag);
    }
}

// Two limiters in a row: the input ramps first, then the wheel angle chases the ramped input times
// the speed's limit. Because the limit is recomputed each step, a held input still straightens the
// wheels as the vehicle gains speed.
void Vehicle::steerWheels(float dt, float speed) {
    // Outwards means further from the centre on the same side. Steering from left to right has a
    // negative product, so it uses the return rate until the ramp reaches the centre.
    const bool outwards = std::abs(steer_) > std::abs(rampedSteer_) && steer_ * rampedSteer_ >= 0;
    // Towards a larger lock more slowly the faster it goes: a tap of a key at speed is a nudge.
    const float speedShare = steerLimitSpeed > 0 ? md::clamp01(std::abs(speed) / steerLimitSpeed) : 0;
    // At steerLimitSpeed the default 3 becomes 1.2 units a second, so full input takes about 0.83
    // s instead of 0.33 s.
    const float rise = steerRiseRate * (1 - kHighSpeedRiseCut * speedShare);
    rampedSteer_ = md::moveTowards(rampedSteer_, steer_, (outwards ? rise : steerReturnRate) * dt);
    steerAngle_ = md::moveTowards(steerAngle_, rampedSteer_ * steerLimit(speed), steerRate * dt);
    for (const Wheel& w : wheels_)
        if (w.steered && chassis_->steering(w.index) != steerAngle_) chassis_->setSteering(w.index, steerAngle_);
}

// The order matters: the gearbox updates first, from last step's revs, then its new ratio sets
// this step's revs, and those set the torque.
void Vehicle::drive(float dt, float speed) {
    const GearboxSettings gs = gearboxSettings();
    const bool held = drivenWheelOnGround();
    gearbox_.update(gs, {rpm_, accel_, brake_, speed, upshiftHold_ > kHeld, downshiftHold_ > kHeld, held}, dt);
    const float ratio = gearbox_.ratio(gs);
    // Only the automatic gearbox swaps the pedals; with a manual one the accelerator also drives
    // in reverse.
    const bool swapped = automatic && gearbox_.gear() == Gearbox::kReverse;
    const float drivePedal = swapped ? brake_ : accel_;
    const float brakePedal = swapped ? accel_ : brake_;
    rpm_ = engineSpeed(ratio, held, drivePedal, speed, dt);

    float torque = 0;
    if (ratio != 0 && !gearbox_.shifting() && rpm_ < redlineRpm)
        torque = maxTorque * torqueShare(torqueCurve, rpm_) * drivePedal;
    // When every wheel steers, or none does, the whole brake force goes to the one group that
    // exists, so no share is lost. With the defaults and two steered wheels of four, full brake
    // gives 3300 N to each steered wheel and 2200 N to each other one.
    const int count = wheelCount();
    const int unsteered = count - steeredCount_;
    const float frontShare = unsteered == 0 ? 1 : (steeredCount_ == 0 ? 0 : md::clamp01(frontBrakeShare));
    const bool coasting = drivePedal <= 0 && brakePedal <= 0;
    for (const Wheel& w : wheels_) {
        // Torque at the engine becomes force at the tyre, split evenly over the driven wheels. 300
        // Nm in a 3.2 gear with final drive 3.7, a 0.35 m radius and two driven wheels gives about
        // 5074 N each. The ratio keeps its sign here; engine braking and engineSpeed use its size.
        float force = w.driven ? torque * ratio * finalDrive / w.radius / static_cast<float>(drivenCount_) : 0;
        float braking = brakePedal * brakeForce *
                        (w.steered ? frontShare / static_cast<float>(steeredCount_)
                                   : (1 - frontShare) / static_cast<float>(std::max(unsteered, 1)));
        const bool handbraked = w.handbrake && ebrake_ > 0;
        if (handbraked) braking += ebrake_ * handbrakeForce / static_cast<float>(handbrakeCount_);
        if (coasting) braking += coastBrakeForce / static_cast<float>(count);
        // Engine braking grows with the revs and reaches the wheel through the gearing, so a low
        // gear holds back more. At half the redline, 60 Nm in that same 3.2 gear brakes each of
        // two wheels by about 507 N. It needs a driven wheel on the ground, since otherwise the
        // revs are not tied to the road.
        if (w.driven && drivePedal <= 0 && ratio != 0 && held && redlineRpm > 0)
            braking += engineBrakeTorque * (rpm_ / redlineRpm) * std::abs(ratio) * finalDrive / w.radius /
                       static_cast<float>(drivenCount_);
        // The physics ignores the brake of a wheel that drives, so a braked wheel drives nothing.
        if (brakePedal > 0 || handbraked) force = 0;
        if (chassis_->engineForce(w.index) != force) chassis_->setEngineForce(w.index, force);
        if (chassis_->brake(w.index) != braking) chassis_->setBrake(w.index, braking);
    }
}

// One grounded driven wheel is enough to tie the revs to the road; a vehicle with no driven wheels
// always gets false.
bool Vehicle::drivenWheelOnGround() const {
    for (const Wheel& w : wheels_)
        if (w.driven && chassis_->wheel(w.index).grounded) return true;
    return false;
}

// On the ground in gear the revs follow the road at once: 20 m/s on 0.35 m wheels in a 1.5 gear
// with final drive 3.7 is about 3028 rpm. They are not capped at the redline; drive cuts the
// torque there instead.
float Vehicle::engineSpeed(float ratio, bool held, float drivePedal, float speed, float dt) const {
    if (ratio != 0 && held && drivenRadius_ > 0) {
        const float wheelRpm = std::abs(speed) / drivenRadius_ * kRpmPerRadianPerSecond;
        // Below idle the clutch slips and the engine keeps idling.
        return std::max(idleRpm, wheelRpm * std::abs(ratio) * finalDrive);
    }
    // Free revs move towards a speed set by the pedal. Half pedal with the defaults aims at 3850
    // rpm, reached from idle in about a third of a second.
    const float target = idleRpm + drivePedal * (redlineRpm - idleRpm);
    return md::moveTowards(rpm_, target, freeRevRate * dt);
}

void Vehicle::pushBody(int grounded) {
    md::Rigidbody& b = *body_;
    const md::Vec3 v = b.velocity();
    const float s = v.length();
    // Multiplying the velocity by its own length makes the drag grow with the square of speed: 0.9
    // at 30 m/s gives 810 N.
    if (airDrag > 0 && s > 0.01f) b.addForce(v * (-airDrag * s));
    // Rolling resistance against the motion, never more than would stop the body in this step.
    const float dt = time().fixedDeltaTime();
    if (rollingDragForce_ > 0 && s > 0.05f && dt > 0)
        b.addForce(v * (-std::min(rollingDragForce_, b.mass() * s / dt) / s));
    // Boost needs no wheel on the ground, and as an acceleration it pushes light and heavy
    // vehicles alike.
    if (boost_ && boostAcceleration > 0)
        b.addForce(transform().forward() * boostAcceleration, md::ForceMode::Acceleration);
    // The rotation inputs stay stored while a wheel touches the ground and act once the last one
    // lifts.
    if (grounded == 0 && rotationInput_ != md::Vec3::zero()) {
        const md::Vec3 turn = transform().right() * (rotationInput_.x * airRotation.x) +
                              transform().up() * (rotationInput_.y * airRotation.y) +
                              transform().forward() * (rotationInput_.z * airRotation.z);
        b.addTorque(turn, md::ForceMode::Acceleration);
    }
}

// An up axis below 0.5 means a tilt of more than 60 degrees. Requiring fewer than two grounded
// wheels keeps a vehicle standing on a steep slope from being reset.
void Vehicle::watchUpright(float dt) {
    const bool lyingOver = transform().up().y < 0.5f && groundedWheels() < 2;
    const bool still = body_->velocity().length() < 2 && body_->angularVelocity().length() < 1;
    // One step that fails a condition puts the timer back to 0, so the vehicle must lie still for
    // the whole time without a break.
    upsideDownFor_ = uprightAfter > 0 && lyingOver && still ? upsideDownFor_ + dt : 0;
    if (upsideDownFor_ < uprightAfter || uprightAfter <= 0) return;
    upsideDownFor_ = 0;
    setUpright();
}

// Keeps only the heading, measured from the forward axis flattened to the ground; pitch and roll
// are dropped.
void Vehicle::setUpright() {
    md::Vec3 ahead{transform().forward().x, 0, transform().forward().z};
    // Standing on its nose or its tail, the roof shows which way it was heading.
    if (ahead.sqrLength() < 0.01f) {
        // Nose down, the roof faces the way the vehicle was heading; nose up, it faces backwards,
        // hence the sign change.
        const md::Vec3 up = transform().up();
        ahead = md::Vec3{up.x, 0, up.z} * (transform().forward().y < 0 ? 1.0f : -1.0f);
    }
    // The angle is 0 along +z and 90 along +x. The length check gives heading 0 when no horizontal
    // direction is left.
    const float heading = ahead.sqrLength() > 0 ? std::atan2(ahead.x, ahead.z) * 180 / std::numbers::pi_v<float> : 0;
    transform().setPosition(transform().position() + md::Vec3::up() * uprightLift);
    transform().setRotation(md::Quat::euler(0, heading, 0));
    // Clearing both velocities stops the fall or spin from carrying on in the new pose. The
    // steering input itself is kept, so a held one ramps in again from the centre.
    body_->setVelocity(md::Vec3::zero());
    body_->setAngularVelocity(md::Vec3::zero());
    rampedSteer_ = 0;
    steerAngle_ = 0;
}

// The mounting points were fixed in awake, so moving the wheel objects here does not feed back
// into the suspension. A wheel whose object is gone is skipped but still drives.
void Vehicle::lateUpdate() {
    if (!chassis_) return;
    for (const Wheel& w : wheels_) {
        VehicleWheel* part = w.part.get();
        if (!part) continue;
        const md::WheelState s = chassis_->wheel(w.index);
        part->transform().setPosition(s.position);
        part->transform().setRotation(s.orientation);
    }
}

void Vehicle::onCollisionEnter(const md::Collision& contact) {
    // How fast the sides closed along the normal as they met (the speed before the solver).
    const float closing = std::abs(md::dot(contact.relativeVelocity, contact.normal));
    // Only speed along the normal counts: scraping a wall at 20 m/s and 10 degrees closes at about
    // 3.5 m/s, below the default 8. Another hit restarts the time instead of adding to it.
    if (closing >= crashSpeed) crashLeft_ = crashTime;
}

// Revs, angles and drag are the values left by the last physics step, while speed and grounded
// wheels are asked of the chassis now.
void Vehicle::describe(nlohmann::json& out) const {
    out["speed"] = speed();
    out["gear"] = gear();
    out["rpm"] = rpm_;
    out["steerAngle"] = steerAngle_;
    out["groundedWheels"] = groundedWheels();
    out["crashing"] = crashing();
    out["steerRamped"] = rampedSteer_;
    out["rollingDrag"] = rollingDragForce_;
}

// Fields are the tunable settings, states the current inputs, and ops the calls offered by name.
// The strings are the names used in JSON, so renaming one breaks data that uses it.
void Vehicle::reflect(md::Reflector<Vehicle>& r) {
    r.field<&Vehicle::maxTorque>("maxTorque")
        .field<&Vehicle::torqueCurve>("torqueCurve")
        .field<&Vehicle::idleRpm>("idleRpm")
        .field<&Vehicle::redlineRpm>("redlineRpm")
        .field<&Vehicle::freeRevRate>("freeRevRate")
        .field<&Vehicle::gearRatios>("gearRatios")
        .field<&Vehicle::reverseRatio>("reverseRatio")
        .field<&Vehicle::finalDrive>("finalDrive")
        .field<&Vehicle::automatic>("automatic")
        .field<&Vehicle::shiftUpRpm>("shiftUpRpm")
        .field<&Vehicle::shiftDownRpm>("shiftDownRpm")
        .field<&Vehicle::shiftTime>("shiftTime")
        .field<&Vehicle::brakeForce>("brakeForce")
        .field<&Vehicle::frontBrakeShare>("frontBrakeShare")
        .field<&Vehicle::handbrakeForce>("handbrakeForce")
        .field<&Vehicle::coastBrakeForce>("coastBrakeForce")
        .field<&Vehicle::engineBrakeTorque>("engineBrakeTorque")
        .field<&Vehicle::airDrag>("airDrag")
        .field<&Vehicle::boostAcceleration>("boostAcceleration")
        .field<&Vehicle::maxSteerAngle>("maxSteerAngle")
        .field<&Vehicle::highSpeedSteerAngle>("highSpeedSteerAngle")
        .field<&Vehicle::steerLimitSpeed>("steerLimitSpeed")
        .field<&Vehicle::steerRate>("steerRate")
        .field<&Vehicle::steerRiseRate>("steerRiseRate")
        .field<&Vehicle::steerReturnRate>("steerReturnRate")
        .field<&Vehicle::airRotation>("airRotation")
        .field<&Vehicle::crashSpeed>("crashSpeed")
        .field<&Vehicle::crashTime>("crashTime")
        .field<&Vehicle::uprightAfter>("uprightAfter")
        .field<&Vehicle::uprightLift>("uprightLift")
        .state<&Vehicle::accel_>("accelInput")
        .state<&Vehicle::brake_>("brakeInput")
        .state<&Vehicle::steer_>("steerInput")
        .state<&Vehicle::ebrake_>("ebrakeInput")
        .state<&Vehicle::boost_>("boostInput")
        .state<&Vehicle::rotationInput_>("pitchYawRollInput")
        .op<&Vehicle::setAccel>("setAccel")
        .op<&Vehicle::setBrake>("setBrake")
        .op<&Vehicle::setSteer>("setSteer")
        .op<&Vehicle::setEbrake>("setEbrake")
        .op<&Vehicle::setBoost>("setBoost")
        .op<&Vehicle::setPitch>("setPitch")
        .op<&Vehicle::setYaw>("setYaw")
        .op<&Vehicle::setRoll>("setRoll")
        .op<&Vehicle::setUpshiftHold>("setUpshiftHold")
        .op<&Vehicle::setDownshiftHold>("setDownshiftHold")
        .op<&Vehicle::pressUpshift>("pressUpshift")
        .op<&Vehicle::pressDownshift>("pressDownshift")
        .op<&Vehicle::rotateForward>("rotateForward")
        .op<&Vehicle::rotateSide>("rotateSide")
        .op<&Vehicle::setUpright>("setUpright");
}

}  // namespace pkg
