/*
 * The blast is a chain of timed steps: start keeps the body and calls StartBeep, which leads
 * through _Wait to Car_Explosion, and that routine does the throwing, the fire and the switching
 * in turn.
 */
#include "game/mission/truck_explode.h"

#include "engine/physics/rigidbody.h"

namespace game {

namespace {

// If the vehicle stands upright, 7 m/s lifts it about 2.5 m under a gravity of 9.81 m/s².
constexpr float kLift = 7;             // m/s along the vehicle's up axis
constexpr md::Vec3 kSpin{7, 0, 7};     // rad/s about the world axes
constexpr float kFireAfterBlast = 2;   // s
constexpr float kSwitchAfterFire = 3;  // s

}  // namespace

void TruckExplode::start() {
    R_body = gameObject().get<md::Rigidbody>();
    StartBeep();
}

void TruckExplode::StartBeep() { startRoutine("_Wait", _Wait()); }

md::Routine TruckExplode::_Wait() {
    startRoutine("Car_Explosion", Car_Explosion());
    co_return;
}

md::Routine TruckExplode::Car_Explosion() {
    co_await md::seconds(TimeToWait);
    throwUp();
    // The waits add up: with TimeToWait 4 the throw comes at 4 s, the fire at 6 s and the switch
    // at 9 s.
    co_await md::seconds(kFireAfterBlast);
    if (Fire) Fire->setActive(true);
    co_await md::seconds(kSwitchAfterFire);
    switchObjects();
}

void TruckExplode::throwUp() {
    // Has to come before the push, as a kinematic body ignores forces and torques.
    if (R_body) R_body->setKinematic(false);
    if (ExplosionObj) ExplosionObj->setActive(true);
    if (!R_body) return;
    R_body->setUseGravity(true);
    // Velocity changes, so a heavy truck jumps as high as a light car.
    R_body->addForce(transform().up() * kLift, md::ForceMode::VelocityChange);
    R_body->addTorque(kSpin, md::ForceMode::VelocityChange);
}

void TruckExplode::switchObjects() {
    for (auto& o : ObjectsToActivate)
        if (o) o->setActive(true);
    // Runs second, so an object in both lists ends up off.
    for (auto& o : ObjectsToDeactivate)
        if (o) o->setActive(false);
}

void TruckExplode::reflect(md::Reflector<TruckExplode>& r) {
    r.needs<md::Rigidbody>(md::PartnerPlace::OwnObject);
    r.field<&TruckExplode::TimeToWait>("TimeToWait")
        .field<&TruckExplode::ExplosionObj>("ExplosionObj")
        .required()
        .field<&TruckExplode::Fire>("Fire")
        .required()
        .field<&TruckExplode::ObjectsToActivate>("ObjectsToActivate")
        .field<&TruckExplode::ObjectsToDeactivate>("ObjectsToDeactivate")
        .state<&TruckExplode::R_body>("R_body")
        .op<&TruckExplode::StartBeep>("StartBeep");
}

}  // namespace game
