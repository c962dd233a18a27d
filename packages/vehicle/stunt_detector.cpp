/*
 * Reads the vehicle's wheels, velocity and spin on each fixed step and turns them into finished
 * stunts. A jump opens when no wheel touches the ground, gathers time and rotation, and is closed
 * by endJump on landing or on a crash; the jump figures change only if it counts. Drifts are
 * judged separately, from the angle between travel and nose, and their time is published when the
 * slide ends.
 */
#include "packages/vehicle/stunt_detector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle.h"

namespace pkg {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

md::Vec3 flat(md::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void StuntDetector::awake() {
    vehicle_ = gameObject().get<Vehicle>();
    if (!vehicle_) log().warning(gameObject().path() + ": a StuntDetector needs a Vehicle on its object");
}

void StuntDetector::fixedUpdate() {
    if (!vehicle_ || !vehicle_->body()) return;
    const float dt = time().fixedDeltaTime();
    if (detectJumps) {
        if (vehicle_->crashing()) {
            // The jump is dropped uncounted; if the vehicle is still in the air after the crash, a
            // new one starts from there.
            if (airborne_) endJump(false);
        } else {
            watchJump(dt);
        }
    }
    if (detectDrifts) watchDrift(dt);
}

void StuntDetector::watchJump(float dt) {
    const bool inAir = vehicle_->groundedWheels() == 0;
    jumpDetectionStep(inAir);
    if (inAir && !airborne_) {
        airborne_ = true;
        airTime_ = 0;
        takeOff_ = transform().position();
        pitchTurn_ = rollTurn_ = 0;
    }
    if (!airborne_) return;
    if (!inAir) return endJump(airTime_ >= minJumpTime);
    airTime_ += dt;
    if (detectFlips) {
        const md::Vec3 w = vehicle_->body()->angularVelocity();
        // Signed sums, so turning back undoes a turn.
        pitchTurn_ += md::dot(w, transform().right()) * dt;
        rollTurn_ += md::dot(w, transform().forward()) * dt;
    }
}

void StuntDetector::endJump(bool counts) {
    airborne_ = false;
    if (!counts) return;
    ++jumps_;
    lastJumpTime_ = airTime_;
    lastJumpDistance_ = (flat(transform().position()) - flat(takeOff_)).length();
    // A turn counts when it is nearly whole: landing a flip a little short still lands it.
    const float turns = std::max(std::abs(pitchTurn_), std::abs(rollTurn_)) / kTurn;
    // 0.9 of a turn gives 1.05 and counts as one flip; 0.8 gives 0.95 and counts as none.
    lastJumpFlips_ = detectFlips ? static_cast<int>(std::floor(turns + 0.15f)) : 0;
    flips_ += lastJumpFlips_;
}

void StuntDetector::watchDrift(float dt) {
    const md::Vec3 travel = flat(vehicle_->body()->velocity());
    const md::Vec3 heading = flat(transform().forward());
    bool sliding = false;
    if (vehicle_->groundedWheels() > 0 && travel.length() >= driftMinSpeed && heading.length() > 0.1f) {
        const float c = md::dot(travel.normalized(), heading.normalized());
        // The absolute value makes rolling straight backwards 0 degrees, not 180, and the clamp
        // keeps rounding from handing acos a value above 1.
        const float angle = std::acos(std::clamp(std::abs(c), 0.0f, 1.0f)) * kDegrees;
        sliding = angle >= driftAngle;
    }
    if (sliding) {
        driftTime_ = drifting_ ? driftTime_ + dt : dt;
    } else if (drifting_) {
        lastDriftTime_ = driftTime_;
    }
    drifting_ = sliding;
}

void StuntDetector::describe(nlohmann::json& out) const {
    out["airborne"] = airborne_;
    out["drifting"] = drifting_;
    out["lastJumpFlips"] = lastJumpFlips_;
}

}  // namespace pkg
