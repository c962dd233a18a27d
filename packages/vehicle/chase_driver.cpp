/*
 * Runs a pursuit as a small state machine on the fixed step. start picks chasing or patrolling,
 * and from then on fixedUpdate, the collision callback and the scene events move between the
 * states. Two drivers share one Vehicle, so entering a chase switches the waypoint driver off and
 * patrol switches it back on. While chasing, the target's position is differenced from step to
 * step to foresee it, and the Autopilot turns the aim point into pedals and steering.
 */
#include "packages/vehicle/chase_driver.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/waypoint_driver.h"

namespace pkg {
namespace {

// The slowest closing speed the prediction divides by, m/s: a standing police car still looks ahead.
constexpr float kSlowestClosing = 5;

// The object touched may be a child of the target, so this climbs from it through its parents. A
// null root matches nothing, as the loop ends first.
bool within(const md::GameObject* o, const md::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void ChaseDriver::awake() {
    vehicle_ = gameObject().get<Vehicle>();
    patrol_ = gameObject().get<WaypointDriver>();
    if (!vehicle_) log().warning(gameObject().path() + ": a ChaseDriver needs a Vehicle on its object");
}

void ChaseDriver::start() {
    if (chaseOnStart && target) startChase();
    else patrol();
}

void ChaseDriver::startChase() {
    if (!target) {
        log().warning(gameObject().path() + ": a ChaseDriver has no target to chase");
        return;
    }
    state_ = State::Chasing;
    tracking_ = false;
    pilot_.cancelManoeuvre();
    pilot_.clearStuck();
    if (patrol_) patrol_->setEnabled(false);
}

void ChaseDriver::stopChase() { patrol(); }

void ChaseDriver::setTarget(md::GameObject* newTarget) {
    target = newTarget;
    tracking_ = false;
    if (state_ == State::Chasing && !target) patrol();
}

void ChaseDriver::patrol() {
    if (patrol_) {
        state_ = State::Patrolling;
        patrol_->setEnabled(true);
        patrol_->startDriving();
    } else {
        state_ = State::Stopped;
    }
}

float ChaseDriver::targetDistance() const {
    return target ? (target->transform().position() - transform().position()).length() : -1;
}

// At 20 m/s and 60 m away the gap would take 3 s, which predictTime of 1 s cuts short, so a target
// doing 15 m/s is aimed at 15 m ahead. The first step after a new target or chase has no earlier
// position to compare with and assumes a standing target; a stale one would give a wild speed.
md::Vec3 ChaseDriver::predictedTarget(float dt) {
    const md::Vec3 now = target->transform().position();
    // From the target's own motion, so a scripted or kinematic target is foreseen as well.
    targetVelocity_ = tracking_ && dt > 0 ? (now - lastTargetPosition_) / dt : md::Vec3::zero();
    // Stored before the ramming exit below, so that the next difference still spans a single step.
    lastTargetPosition_ = now;
    tracking_ = true;
    const float distance = (now - transform().position()).length();
    if (distance < ramDistance) return now;
    const float closing = std::max(kSlowestClosing, vehicle_->speed());
    return now + targetVelocity_ * std::min(predictTime, distance / closing);
}

void ChaseDriver::fixedUpdate() {
    if (!vehicle_) return;
    const float dt = time().fixedDeltaTime();
    if (state_ == State::Caught || state_ == State::Stopped) {
        // An enabled waypoint driver has the vehicle, so the brakes are held only when there is
        // none or it is off, as startChase leaves it.
        if (!patrol_ || !patrol_->enabled()) pilot_.hold(*vehicle_);
        return;
    }
    if (!target) {
        if (state_ == State::Chasing) patrol();
        return;
    }
    const float distance = targetDistance();
    if (state_ == State::Patrolling) {
        if (spotDistance > 0 && distance < spotDistance) startChase();
        return;
    }
    if (distance > giveUpDistance) {
        log().info(gameObject().path() + ": lost " + target->name());
        patrol();
        return;
    }
    pilot_.drive(*vehicle_, predictedTarget(dt), topSpeed, dt, handling);
}

void ChaseDriver::onCollisionEnter(const md::Collision& contact) {
    if (state_ != State::Chasing || !target || !within(contact.gameObject, target.get())) return;
    // Set before the event fires, so that further contacts do not count again and a handler that
    // calls startChase or stopChase has the last word.
    state_ = State::Caught;
    caughtEvent.fire();
}

std::string ChaseDriver::stateName() const {
    switch (state_) {
        case State::Stopped: return "stopped";
        case State::Chasing: return "chasing";
        case State::Patrolling: return "patrolling";
        case State::Caught: return "caught";
    }
    return "";
}

void ChaseDriver::describe(nlohmann::json& out) const {
    out["state"] = stateName();
    out["targetDistance"] = targetDistance();
    if (state_ == State::Patrolling && patrol_) out["patrolWaypoint"] = patrol_->currentWaypoint();
}

void ChaseDriver::reflect(md::Reflector<ChaseDriver>& r) {
    r.field<&ChaseDriver::target>("target")
        .field<&ChaseDriver::chaseOnStart>("chaseOnStart")
        .field<&ChaseDriver::topSpeed>("topSpeed")
        .field<&ChaseDriver::predictTime>("predictTime")
        .field<&ChaseDriver::ramDistance>("ramDistance")
        .field<&ChaseDriver::giveUpDistance>("giveUpDistance")
        .field<&ChaseDriver::spotDistance>("spotDistance")
        .field<&ChaseDriver::caughtEvent>("caughtEvent")
        .op<&ChaseDriver::startChase>("startChase")
        .op<&ChaseDriver::stopChase>("stopChase")
        .op<&ChaseDriver::setTarget>("setTarget");
}

}  // namespace pkg
