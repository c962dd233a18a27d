#pragma once
// A police driver for the Vehicle on its own object: chases `target`, aiming where the target
// will be a moment ahead, rams it, and fires `caughtEvent` when it touches it (wire it to the
// level's PoliceTrigger). Beyond `giveUpDistance` it gives up and goes back to its patrol path:
// the WaypointDriver on the same object, which it switches off while it chases. While patrolling
// it chases again when the target comes within `spotDistance` (0: only when a scene event says
// so). Its `topSpeed` should sit a little below the player's car, so that escaping is possible.
// It drives only through the Vehicle's setters and draws no random numbers.
//
// Scene events: `startChase`, `stopChase` (back to the patrol), `setTarget`. The dump shows its
// state, the distance to the target and, while patrolling, the waypoint driver's own state.
//
//   {"type": "ChaseDriver", "target": "PlayerCar", "topSpeed": 40, "caughtEvent": [...]}
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/custom_events.h"
#include "engine/registry/registry.h"
#include "packages/vehicle/autopilot.h"

namespace pkg {

class Vehicle;
class WaypointDriver;

class ChaseDriver : public md::Behaviour {
public:
    enum class State { Stopped, Chasing, Patrolling, Caught };

    md::Handle<md::GameObject> target;
    bool chaseOnStart = true;
    float topSpeed = 40;         // m/s: the Car template tops out at about 46
    float predictTime = 1;       // seconds ahead it aims, at most
    float ramDistance = 12;      // metres: closer than this it drives straight at the target
    float giveUpDistance = 120;  // metres
    float spotDistance = 0;      // metres; 0: a patrol chases only when told
    md::CustomEvents caughtEvent;
    AutopilotSettings handling;

    void startChase();
    void stopChase();
    void setTarget(md::GameObject* newTarget);

    State state() const { return state_; }
    // Metres to the target, or a negative number without one.
    float targetDistance() const;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const md::Collision& contact) override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<ChaseDriver>& r);

private:
    md::Vec3 predictedTarget(float dt);
    void patrol();
    std::string stateName() const;

    md::Handle<Vehicle> vehicle_;
    md::Handle<WaypointDriver> patrol_;
    Autopilot pilot_;
    State state_ = State::Stopped;
    md::Vec3 lastTargetPosition_;
    md::Vec3 targetVelocity_;
    bool tracking_ = false;  // lastTargetPosition_ holds a position of this target
};

}  // namespace pkg
