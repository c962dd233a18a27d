#pragma once
// Drives the Vehicle on its own object along a path of waypoints: the active children of the
// `path` object, in order, open (stops at the last) or closed (`loop`). It keeps to the line
// between the waypoints, slows for corners by their angle, brakes behind whatever stands in its
// lane (a sphere cast towards where it is heading, `senseDistance` ahead), halts at waypoints
// marked as stops (Waypoint), and when stuck backs off and tries again, `retries` times, before
// it puts itself back at the last waypoint it passed. It drives only through the Vehicle's
// setters and draws no random numbers, so a run repeats exactly.
//
// Scene events: `startDriving`, `stopDriving` (brakes and holds), `setPath`, `setTargetSpeed`.
// The dump shows its state and the waypoint it is heading for.
//
//   {"type": "WaypointDriver", "path": "Loop", "loop": true, "targetSpeed": 12}
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"
#include "engine/registry/registry.h"
#include "packages/vehicle/autopilot.h"

namespace pkg {

class Vehicle;

class WaypointDriver : public md::Behaviour {
public:
    enum class State { Stopped, Driving, Waiting, Blocked, Reversing, Finished };

    md::Handle<md::GameObject> path;
    bool loop = true;
    bool driveOnStart = true;
    float targetSpeed = 12;    // m/s on the straight
    float cornerSpeed = 6;     // m/s at a right-angle corner; sharper ones are slower still
    float lookAhead = 7;       // metres along the path the vehicle aims at
    float senseDistance = 35;  // metres of lane ahead it watches
    float senseRadius = 0.8f;  // metres: half the lane width it watches
    float stopGap = 3;         // metres it keeps between its nose and what stands ahead
    float noseLength = 2.2f;   // metres from the vehicle's origin to its nose
    md::LayerMask obstacleLayers = md::LayerMask::everything();
    int retries = 2;             // back-offs before the reset at the last waypoint
    float blockedPatience = 20;  // seconds held up before it tries to get round
    AutopilotSettings handling;

    void startDriving();
    void stopDriving();
    void setPath(md::GameObject* newPath);
    void setTargetSpeed(float metresPerSecond);

    State state() const { return state_; }
    // The waypoint it is heading for, counted from 0 in the path.
    int currentWaypoint() const { return current_; }
    int waypointCount() const;
    // Metres from its nose to what stands in its lane, or a negative number when the lane is clear.
    float obstacleDistance() const { return obstacle_; }
    int resets() const { return resets_; }
    // The driver picks up the path again from its nearest point (after a chase, say).
    void rejoin();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<WaypointDriver>& r);

private:
    md::GameObject* waypoint(int index) const;
    md::Vec3 point(int index) const;
    int previousIndex(int index) const;
    int nextIndex(int index) const;  // -1 past the end of an open path
    // Moves `current_` on past waypoints the vehicle has reached; false when a stop holds it.
    void advance(md::Vec3 at);
    md::Vec3 aimPoint(md::Vec3 at) const;
    float wantedSpeed(md::Vec3 at) const;
    float turnAngleAt(int index) const;  // degrees the path turns at a waypoint
    float senseAhead(md::Vec3 towards);
    void resetAtLastWaypoint();
    std::string stateName() const;

    md::Handle<Vehicle> vehicle_;
    Autopilot pilot_;
    State state_ = State::Stopped;
    int current_ = 0;
    int passed_ = -1;  // the last waypoint reached, for the reset
    float waitLeft_ = 0;
    float blockedFor_ = 0;
    float obstacle_ = -1;
    int senseCountdown_ = 0;
    int resets_ = 0;
};

}  // namespace pkg
