#include "packages/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "packages/vehicle/vehicle.h"

namespace pkg {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// Below this a vehicle counts as standing: the hand-brake holds it rather than the pedal.
constexpr float kStanding = 0.3f;
// Pedal per (m/s) of speed to gain or to lose.
constexpr float kThrottleGain = 0.35f;
constexpr float kBrakeGain = 0.5f;

}  // namespace

float speedToReach(float end, float distance, float braking) {
    return std::sqrt(std::max(0.0f, end * end + 2 * braking * std::max(distance, 0.0f)));
}

float Autopilot::steerTowards(const Vehicle& vehicle, md::Vec3 aim, float wheelBase) {
    const md::Transform& t = vehicle.transform();
    const md::Vec3 local = t.inverseTransformPoint(aim);
    const float reach = std::sqrt(local.x * local.x + local.z * local.z);
    if (reach < 0.01f) return 0;
    // The arc through the aim point: curvature 2 sin(alpha) / reach; wheels at atan(L * k).
    const float sinAlpha = local.x / reach;
    float angle = std::atan(2 * wheelBase * sinAlpha / reach) * kDegrees;
    if (local.z < 0) angle = local.x >= 0 ? 90 : -90;  // behind: turn round as hard as it can
    const float limit = vehicle.steerLimit(vehicle.speed());
    return limit > 0 ? md::clamp(angle / limit, -1, 1) : 0;
}

void Autopilot::holdSpeed(Vehicle& vehicle, float current, float wanted) {
    vehicle.setEbrake(0);
    if (wanted <= 0.05f && std::abs(current) < kStanding) {
        vehicle.setAccel(0);
        vehicle.setBrake(0);
        vehicle.setEbrake(1);
        return;
    }
    const float error = wanted - current;
    if (error > 0) {
        vehicle.setBrake(0);
        vehicle.setAccel(md::clamp01(error * kThrottleGain + 0.15f));
    } else if (error < -0.5f) {
        vehicle.setAccel(0);
        // Never the pedal at a standstill: that is reverse.
        vehicle.setBrake(current > kStanding ? md::clamp01(-error * kBrakeGain) : 0);
        if (current <= kStanding) vehicle.setEbrake(1);
    } else {
        vehicle.setAccel(0);
        vehicle.setBrake(0);
    }
}

void Autopilot::drive(Vehicle& vehicle, md::Vec3 aim, float speed, float dt, const AutopilotSettings& s, bool blocked) {
    const float current = vehicle.speed();
    if (manoeuvre_ == Manoeuvre::Reversing) {
        reverseLeft_ -= dt;
        vehicle.setSteer(reverseSteer_);
        vehicle.setEbrake(0);
        // With the automatic gearbox the brake pedal backs a standing car away.
        vehicle.setAccel(0);
        vehicle.setBrake(1);
        if (reverseLeft_ <= 0) {
            manoeuvre_ = Manoeuvre::Driving;
            vehicle.setBrake(0);
        }
        return;
    }
    vehicle.setSteer(steerTowards(vehicle, aim, s.wheelBase));
    holdSpeed(vehicle, current, speed);
    if (speed > s.stuckSpeed * 2) watchForStuck(vehicle, current, dt, s, blocked);
    else stuckFor_ = 0;
}

void Autopilot::watchForStuck(const Vehicle& vehicle, float speed, float dt, const AutopilotSettings& s, bool blocked) {
    if (blocked || std::abs(speed) > s.stuckSpeed) {
        stuckFor_ = 0;
        return;
    }
    stuckFor_ += dt;
    if (stuckFor_ < s.stuckTime) return;
    stuckFor_ = 0;
    ++stuckCount_;
    manoeuvre_ = Manoeuvre::Reversing;
    reverseLeft_ = s.reverseTime;
    // Backing off with the wheels turned the other way points the nose away from what held it.
    reverseSteer_ = vehicle.steer() >= 0 ? -1.0f : 1.0f;
}

void Autopilot::hold(Vehicle& vehicle) {
    vehicle.setSteer(0);
    holdSpeed(vehicle, vehicle.speed(), 0);
}

void Autopilot::release(Vehicle& vehicle) {
    vehicle.setAccel(0);
    vehicle.setBrake(0);
    vehicle.setEbrake(0);
    vehicle.setSteer(0);
}

}  // namespace pkg
