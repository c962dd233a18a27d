#pragma once
// The hands and feet of the computer drivers: turns "go towards this point at this speed" into a
// Vehicle's pedals and steering, through its own setters only, and notices when the vehicle is
// stuck. The drivers (WaypointDriver, ChaseDriver) decide where to go; this decides how.
//
// Steering is pure pursuit: the wheels are turned to put the vehicle on the arc that passes
// through the aim point. Speed is held by the pedals; standing still it holds the hand-brake
// (the brake pedal would engage reverse, as the automatic gearbox does for a player).
#include "engine/math/vec.h"

namespace pkg {

class Vehicle;

struct AutopilotSettings {
    float wheelBase = 2.6f;    // metres, for the pursuit arc
    float comfortBraking = 5;  // m/s2 the drivers plan to slow with ahead of corners and stops
    float stuckSpeed = 0.7f;   // m/s: below this while wanting to move counts as stuck ...
    float stuckTime = 2;       // ... for this many seconds
    float reverseTime = 1.6f;  // seconds of backing off, wheels turned the other way
};

class Autopilot {
public:
    enum class Manoeuvre { Driving, Reversing };

    // Drives towards `aim` (world) at `speed` m/s for one fixed step of `dt`. `blocked` says the
    // way is knowingly held up (traffic), which does not count as being stuck.
    void drive(Vehicle& vehicle, md::Vec3 aim, float speed, float dt, const AutopilotSettings& s, bool blocked = false);
    // Brakes to a stop and holds it there.
    void hold(Vehicle& vehicle);
    // Lets go of every control.
    static void release(Vehicle& vehicle);

    Manoeuvre manoeuvre() const { return manoeuvre_; }
    // Times the vehicle was found stuck since `clearStuck`.
    int stuckCount() const { return stuckCount_; }
    void clearStuck() {
        stuckCount_ = 0;
        stuckFor_ = 0;
    }
    void cancelManoeuvre() {
        manoeuvre_ = Manoeuvre::Driving;
        stuckFor_ = 0;
    }

    // Steering input (-1..1) that puts `vehicle` on the arc through `aim`.
    static float steerTowards(const Vehicle& vehicle, md::Vec3 aim, float wheelBase);
    // Pedals that bring a speed of `current` m/s to `wanted` m/s.
    static void holdSpeed(Vehicle& vehicle, float current, float wanted);

private:
    void watchForStuck(const Vehicle& vehicle, float speed, float dt, const AutopilotSettings& s, bool blocked);

    Manoeuvre manoeuvre_ = Manoeuvre::Driving;
    float stuckFor_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 0;
    int stuckCount_ = 0;
};

// The speed from which a vehicle braking at `braking` m/s2 comes down to `end` m/s within
// `distance` metres.
float speedToReach(float end, float distance, float braking);

}  // namespace pkg
