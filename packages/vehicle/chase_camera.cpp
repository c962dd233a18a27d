#include "packages/vehicle/chase_camera.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace pkg {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// The closest a wall may push the camera to the point it looks at, metres.
constexpr float kNearest = 0.8f;
// Lowest and highest the camera may look down on the target from, degrees.
constexpr float kLowestElevation = -5;
constexpr float kHighestElevation = 80;

// The share of the way closed in `dt` at `rate` per second: the same glide at any frame rate.
float glide(float rate, float dt) { return rate > 0 ? 1 - std::exp(-rate * dt) : 1; }

// From one heading to another the shorter way round, degrees.
float headingChange(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace

void ChaseCamera::setTarget(md::GameObject* vehicle) {
    target = vehicle;
    snap();
}

void ChaseCamera::setLookX(float x) { lookX_ = md::clamp(x, -1, 1); }
void ChaseCamera::setLookY(float y) { lookY_ = md::clamp(y, -1, 1); }

void ChaseCamera::snap() {
    placed_ = false;
    if (!target) return;
    heading_ = targetHeading();
    focusHeight_ = target->transform().position().y;
    lookAround_ = lookX_ * lookAroundRange;
    lookUp_ = lookY_ * lookUpRange;
    placed_ = true;
    reach_ = -1;
    place(0);
}

void ChaseCamera::start() {
    if (!placed_) snap();
}

void ChaseCamera::lateUpdate() {
    if (!target) return;
    if (!placed_) return snap();
    // A calm camera glides as if time ran at half speed.
    const float dt = time().deltaTime() * (calm ? 0.5f : 1.0f);
    heading_ += headingChange(heading_, targetHeading()) * glide(turnSpeed, dt);
    heading_ = std::remainder(heading_, 360.0f);
    focusHeight_ = md::lerp(focusHeight_, target->transform().position().y, glide(heightSpeed, dt));
    lookAround_ = md::lerp(lookAround_, lookX_ * lookAroundRange, glide(lookSpeed, dt));
    lookUp_ = md::lerp(lookUp_, lookY_ * lookUpRange, glide(lookSpeed, dt));
    place(dt);
}

float ChaseCamera::targetHeading() {
    const md::Vec3 f = target->transform().forward();
    if (f.x * f.x + f.z * f.z < 0.0025f) return heading_;
    return std::atan2(f.x, f.z) * kDegrees;
}

void ChaseCamera::place(float dt) {
    const md::Vec3 p = target->transform().position();
    const md::Vec3 focus{p.x, focusHeight_, p.z};
    const md::Vec3 aim = focus + md::Vec3::up() * lookHeight;
    // Looking up lowers the camera round the target, and looking down raises it.
    const float reach = std::sqrt(distance * distance + height * height);
    const float elevation =
        md::clamp(std::atan2(height, distance) * kDegrees - lookUp_, kLowestElevation, kHighestElevation) / kDegrees;
    const md::Vec3 behind{0, std::sin(elevation), -std::cos(elevation)};
    const md::Vec3 direction = md::Quat::euler(0, heading_ + lookAround_, 0) * behind;
    // Measured from the point looked at, which stands clear of the vehicle's body.
    const md::Vec3 fromAim = focus + direction * reach - aim;
    const float wanted = fromAim.length();
    const md::Vec3 out = wanted > 1e-4f ? fromAim / wanted : direction;
    const float allowed = clearReach(aim, out, wanted);
    // In at once (never through a wall), out gently.
    reach_ = reach_ < 0 || allowed < reach_ ? allowed : md::lerp(reach_, allowed, glide(recoverSpeed, dt));
    transform().setPosition(aim + out * reach_);
    transform().lookAt(aim);
}

float ChaseCamera::clearReach(md::Vec3 from, md::Vec3 direction, float reach) const {
    auto* physics = engine().subsystem<md::PhysicsWorld>();
    if (!physics || clearance <= 0) return reach;
    const md::Rigidbody* own = target->get<md::Rigidbody>();
    md::RaycastHit hit;
    if (!physics->spherecast(from, clearance, direction, reach, hit, keepOutOf)) return reach;
    if (own && hit.rigidbody == own) return reach;
    return std::max(hit.distance, kNearest);
}

void ChaseCamera::describe(nlohmann::json& out) const { out["heading"] = heading_; }

}  // namespace pkg
