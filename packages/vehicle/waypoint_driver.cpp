#include "packages/vehicle/waypoint_driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/waypoint.h"

namespace pkg {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// A waypoint counts as reached within this many metres, or once the vehicle is level with it.
constexpr float kArriveRadius = 3;
// Standing closer than this to a stop waypoint, the vehicle has arrived at it.
constexpr float kStopRadius = 4;
// Corners gentler than this many degrees do not slow the vehicle.
constexpr float kStraight = 8;
// The slowest any corner makes it, m/s.
constexpr float kSlowestCorner = 3;
// Held up longer than its patience, it creeps on at this speed to find out whether it is stuck.
constexpr float kCreepSpeed = 3;
// Where the lane is watched from: above the ground at about a car's bonnet, from within the car
// (its own colliders, which the sphere starts in, are not seen), so that something touching its
// nose is still seen.
constexpr float kSenseHeight = 0.9f;
constexpr float kSenseFrom = 0.5f;
// Physics steps from one look down the lane to the next.
constexpr int kSenseEvery = 3;
// A reset puts the vehicle this far above the waypoint, to come down on its wheels.
constexpr float kResetLift = 0.4f;

md::Vec3 flat(md::Vec3 v) { return {v.x, 0, v.z}; }

// The share of the way along a->b nearest to p (unclamped).
float along(md::Vec3 a, md::Vec3 b, md::Vec3 p) {
    const md::Vec3 ab = flat(b - a);
    const float len2 = ab.sqrLength();
    return len2 > 1e-6f ? md::dot(flat(p - a), ab) / len2 : 1;
}

}  // namespace

int WaypointDriver::waypointCount() const {
    if (!path) return 0;
    int n = 0;
    for (const auto& c : path->children())
        if (c->activeSelf()) ++n;
    return n;
}

md::GameObject* WaypointDriver::waypoint(int index) const {
    if (!path || index < 0) return nullptr;
    int n = 0;
    for (const auto& c : path->children())
        if (c->activeSelf() && n++ == index) return c.get();
    return nullptr;
}

md::Vec3 WaypointDriver::point(int index) const {
    const md::GameObject* w = waypoint(index);
    return w ? w->transform().position() : transform().position();
}

int WaypointDriver::previousIndex(int index) const {
    const int n = waypointCount();
    if (index > 0) return index - 1;
    return loop && n > 1 ? n - 1 : -1;
}

int WaypointDriver::nextIndex(int index) const {
    const int n = waypointCount();
    if (index + 1 < n) return index + 1;
    return loop && n > 1 ? 0 : -1;
}

void WaypointDriver::awake() {
    vehicle_ = gameObject().get<Vehicle>();
    if (!vehicle_) log().warning(gameObject().path() + ": a WaypointDriver needs a Vehicle on its object");
}

void WaypointDriver::start() {
    if (driveOnStart && state_ == State::Stopped) startDriving();
}

void WaypointDriver::startDriving() {
    if (state_ == State::Waiting) {
        // Let go of a stop: on to the next waypoint.
        waitLeft_ = 0;
        return;
    }
    if (waypointCount() == 0) {
        log().warning(gameObject().path() + ": a WaypointDriver has no waypoints to drive to");
        return;
    }
    rejoin();
    state_ = State::Driving;
}

void WaypointDriver::stopDriving() { state_ = State::Stopped; }

void WaypointDriver::setPath(md::GameObject* newPath) {
    path = newPath;
    passed_ = -1;
    if (state_ != State::Stopped) startDriving();
}

void WaypointDriver::setTargetSpeed(float metresPerSecond) { targetSpeed = std::max(0.0f, metresPerSecond); }

void WaypointDriver::rejoin() {
    const int n = waypointCount();
    const md::Vec3 at = transform().position();
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < n; ++i) {
        const int prev = previousIndex(i);
        md::Vec3 nearest = point(i);
        if (prev >= 0) {
            const float t = md::clamp01(along(point(prev), point(i), at));
            nearest = point(prev) + (point(i) - point(prev)) * t;
        }
        const float d = flat(nearest - at).length();
        if (d < bestDistance - 1e-3f) {
            bestDistance = d;
            best = i;
        }
    }
    current_ = best;
    if (passed_ < 0) passed_ = previousIndex(best) >= 0 ? previousIndex(best) : best;
    pilot_.cancelManoeuvre();
    pilot_.clearStuck();
    blockedFor_ = 0;
}

void WaypointDriver::fixedUpdate() {
    if (!vehicle_) return;
    Vehicle& v = *vehicle_;
    if (waypointCount() == 0) {
        // Its path was taken away (or switched off): it stops rather than drive on blind.
        if (state_ != State::Stopped) pilot_.hold(v);
        return;
    }
    const float dt = time().fixedDeltaTime();
    const md::Vec3 at = transform().position();
    switch (state_) {
        case State::Stopped:
        case State::Finished: pilot_.hold(v); return;
        case State::Waiting: {
            pilot_.hold(v);
            const Waypoint* stop = waypoint(current_) ? waypoint(current_)->get<Waypoint>() : nullptr;
            if (stop && stop->waitTime <= 0 && waitLeft_ > 0) return;  // until a scene event lets it go
            waitLeft_ -= dt;
            if (waitLeft_ > 0) return;
            passed_ = current_;
            current_ = nextIndex(current_);
            state_ = current_ < 0 ? State::Finished : State::Driving;
            if (current_ < 0) current_ = passed_;
            return;
        }
        default: break;
    }
    advance(at);
    if (state_ != State::Driving && state_ != State::Blocked && state_ != State::Reversing) return;

    const md::Vec3 aim = aimPoint(at);
    // The lane is looked at every few steps: often enough to stop in time, and the cast is the
    // dearest part of a step.
    if (senseCountdown_-- <= 0) {
        obstacle_ = senseAhead(aim);
        senseCountdown_ = kSenseEvery - 1;
    }
    const bool heldUp = obstacle_ >= 0 && obstacle_ < stopGap + 2;
    blockedFor_ = heldUp ? blockedFor_ + dt : 0;
    const bool patient = blockedFor_ < blockedPatience;
    float speed = wantedSpeed(at);
    if (obstacle_ >= 0 && patient)
        speed = std::min(speed, speedToReach(0, obstacle_ - stopGap, handling.comfortBraking));
    if (!patient) speed = std::min(speed, kCreepSpeed);
    pilot_.drive(v, aim, speed, dt, handling, heldUp && patient);
    if (pilot_.stuckCount() > retries) resetAtLastWaypoint();
    if (pilot_.manoeuvre() == Autopilot::Manoeuvre::Reversing) state_ = State::Reversing;
    else state_ = heldUp && patient ? State::Blocked : State::Driving;
}

void WaypointDriver::advance(md::Vec3 at) {
    // At most a lap's worth at once: waypoints lying on top of each other are passed together.
    for (int guard = waypointCount(); guard > 0; --guard) {
        const int prev = previousIndex(current_);
        const md::Vec3 target = point(current_);
        const float distance = flat(target - at).length();
        const Waypoint* stop = waypoint(current_) ? waypoint(current_)->get<Waypoint>() : nullptr;
        const bool isStop = stop && stop->stop;
        const bool level = prev >= 0 && along(point(prev), target, at) >= 1;
        if (isStop) {
            if (distance > kStopRadius && !level) return;
            state_ = State::Waiting;
            waitLeft_ = stop->waitTime > 0 ? stop->waitTime : 1;
            pilot_.clearStuck();
            stop->reachedEvent.fire();
            return;
        }
        if (distance > kArriveRadius && !level) return;
        if (stop) stop->reachedEvent.fire();
        passed_ = current_;
        pilot_.clearStuck();
        const int next = nextIndex(current_);
        if (next < 0) {
            state_ = State::Finished;
            return;
        }
        current_ = next;
    }
}

md::Vec3 WaypointDriver::aimPoint(md::Vec3 at) const {
    int index = current_;
    const int prev = previousIndex(index);
    md::Vec3 from = at;
    if (prev >= 0) {
        const float t = md::clamp01(along(point(prev), point(index), at));
        from = point(prev) + (point(index) - point(prev)) * t;
    }
    float left = lookAhead;
    for (int guard = waypointCount() + 1; guard > 0; --guard) {
        const md::Vec3 to = point(index);
        const float length = flat(to - from).length();
        if (length >= left) return from + (to - from) * (left / length);
        left -= length;
        const Waypoint* stop = waypoint(index) ? waypoint(index)->get<Waypoint>() : nullptr;
        const int next = nextIndex(index);
        if ((stop && stop->stop) || next < 0) return to;
        from = to;
        index = next;
    }
    return point(index);
}

float WaypointDriver::turnAngleAt(int index) const {
    const int prev = previousIndex(index);
    const int next = nextIndex(index);
    if (prev < 0 || next < 0) return 0;
    const md::Vec3 in = flat(point(index) - point(prev));
    const md::Vec3 out = flat(point(next) - point(index));
    if (in.sqrLength() < 1e-6f || out.sqrLength() < 1e-6f) return 0;
    const float c = md::clamp(md::dot(in.normalized(), out.normalized()), -1, 1);
    return std::acos(c) * kDegrees;
}

float WaypointDriver::wantedSpeed(md::Vec3 at) const {
    float speed = targetSpeed;
    float distance = flat(point(current_) - at).length();
    int index = current_;
    // The next two waypoints: a sharp corner just after a gentle one needs slowing early.
    for (int k = 0; k < 2 && index >= 0; ++k) {
        const Waypoint* stop = waypoint(index) ? waypoint(index)->get<Waypoint>() : nullptr;
        const int next = nextIndex(index);
        float limit = targetSpeed;
        if ((stop && stop->stop) || next < 0) {
            limit = 0;
        } else {
            const float angle = turnAngleAt(index);
            if (angle > kStraight)
                limit = std::max(kSlowestCorner, targetSpeed - (targetSpeed - cornerSpeed) * angle / 90);
        }
        // Arriving at a stop, keep rolling slowly to the mark rather than halting short of it.
        const float end = limit == 0 ? 1.0f : limit;
        speed = std::min(speed,
                         speedToReach(end, distance - (limit == 0 ? kStopRadius * 0.5f : 0), handling.comfortBraking));
        if (limit == 0) break;
        if (next >= 0) distance += flat(point(next) - point(index)).length();
        index = next;
    }
    return std::min(speed, targetSpeed);
}

float WaypointDriver::senseAhead(md::Vec3 towards) {
    auto* physics = engine().subsystem<md::PhysicsWorld>();
    if (!physics || senseDistance <= 0) return -1;
    const md::Transform& t = transform();
    const md::Vec3 origin = t.position() + md::Vec3::up() * kSenseHeight + flat(t.forward()).normalized() * kSenseFrom;
    md::Vec3 direction = flat(towards - origin);
    if (direction.sqrLength() < 1e-4f) direction = flat(t.forward());
    md::RaycastHit hit;
    if (!physics->spherecast(origin, senseRadius, direction, senseDistance, hit, obstacleLayers)) return -1;
    if (hit.rigidbody && hit.rigidbody == vehicle_->body()) return -1;
    // From the nose to the near side of what is there.
    return std::max(0.0f, hit.distance + senseRadius - (noseLength - kSenseFrom));
}

void WaypointDriver::resetAtLastWaypoint() {
    const int back = passed_ >= 0 ? passed_ : previousIndex(current_);
    const md::Vec3 from = point(back >= 0 ? back : current_);
    int towards = back >= 0 ? nextIndex(back) : current_;
    if (towards < 0) towards = current_;
    const md::Vec3 ahead = flat(point(towards) - from);
    const float heading = ahead.sqrLength() > 1e-4f ? std::atan2(ahead.x, ahead.z) * kDegrees : 0;
    transform().setPosition(from + md::Vec3::up() * kResetLift);
    transform().setRotation(md::Quat::euler(0, heading, 0));
    if (md::Rigidbody* body = vehicle_->body()) {
        body->setVelocity(md::Vec3::zero());
        body->setAngularVelocity(md::Vec3::zero());
    }
    Autopilot::release(*vehicle_);
    current_ = towards;
    passed_ = back;
    pilot_.cancelManoeuvre();
    pilot_.clearStuck();
    blockedFor_ = 0;
    ++resets_;
    log().info(gameObject().path() + ": stuck, put back at waypoint " + std::to_string(back));
}

std::string WaypointDriver::stateName() const {
    switch (state_) {
        case State::Stopped: return "stopped";
        case State::Driving: return "driving";
        case State::Waiting: return "waiting";
        case State::Blocked: return "blocked";
        case State::Reversing: return "reversing";
        case State::Finished: return "finished";
    }
    return "";
}

void WaypointDriver::describe(nlohmann::json& out) const {
    out["state"] = stateName();
    out["waypoint"] = current_;
    const md::GameObject* w = waypoint(current_);
    out["waypointName"] = w ? w->name() : "";
    out["obstacleDistance"] = obstacle_;
    out["resets"] = resets_;
}

void WaypointDriver::reflect(md::Reflector<WaypointDriver>& r) {
    r.field<&WaypointDriver::path>("path")
        .field<&WaypointDriver::loop>("loop")
        .field<&WaypointDriver::driveOnStart>("driveOnStart")
        .field<&WaypointDriver::targetSpeed>("targetSpeed")
        .field<&WaypointDriver::cornerSpeed>("cornerSpeed")
        .field<&WaypointDriver::lookAhead>("lookAhead")
        .field<&WaypointDriver::senseDistance>("senseDistance")
        .field<&WaypointDriver::senseRadius>("senseRadius")
        .field<&WaypointDriver::stopGap>("stopGap")
        .field<&WaypointDriver::noseLength>("noseLength")
        .field<&WaypointDriver::obstacleLayers>("obstacleLayers")
        .field<&WaypointDriver::retries>("retries")
        .field<&WaypointDriver::blockedPatience>("blockedPatience")
        .op<&WaypointDriver::startDriving>("startDriving")
        .op<&WaypointDriver::stopDriving>("stopDriving")
        .op<&WaypointDriver::setPath>("setPath")
        .op<&WaypointDriver::setTargetSpeed>("setTargetSpeed");
}

}  // namespace pkg
