#pragma once
// Watches the vehicle on its own object for stunts: jumps (time in the air and the distance
// covered), flips (whole turns about the vehicle's side or forward axis during a jump) and drifts
// (sliding sideways at speed). Each kind has its own switch.
//
// Jump detection runs each physics step while its switch is on and the vehicle is not crashing;
// a crash in the air spoils the jump. Games extend it through `jumpDetectionStep`, called at
// every such step with whether no wheel touches the ground, to keep their own airborne flag.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {

class Vehicle;

class StuntDetector : public md::Behaviour {
public:
    bool detectJumps = true;
    bool detectFlips = true;
    bool detectDrifts = true;
    float minJumpTime = 0.3f;  // seconds in the air before it counts as a jump
    float driftAngle = 20;     // degrees between heading and travel that count as a drift
    float driftMinSpeed = 6;   // metres per second

    bool airborne() const { return airborne_; }
    int jumps() const { return jumps_; }
    float lastJumpTime() const { return lastJumpTime_; }
    float lastJumpDistance() const { return lastJumpDistance_; }
    int lastJumpFlips() const { return lastJumpFlips_; }
    int flips() const { return flips_; }
    bool drifting() const { return drifting_; }
    float lastDriftTime() const { return lastDriftTime_; }

    void awake() override;
    void fixedUpdate() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<StuntDetector>& r) {
        r.field<&StuntDetector::detectJumps>("detectJumps")
            .field<&StuntDetector::detectFlips>("detectFlips")
            .field<&StuntDetector::detectDrifts>("detectDrifts")
            .field<&StuntDetector::minJumpTime>("minJumpTime")
            .field<&StuntDetector::driftAngle>("driftAngle")
            .field<&StuntDetector::driftMinSpeed>("driftMinSpeed")
            .state<&StuntDetector::jumps_>("jumps")
            .state<&StuntDetector::lastJumpTime_>("lastJumpTime")
            .state<&StuntDetector::lastJumpDistance_>("lastJumpDistance")
            .state<&StuntDetector::flips_>("flips")
            .state<&StuntDetector::lastDriftTime_>("lastDriftTime");
    }

protected:
    // The extension point: each physics step of jump detection, with whether the vehicle has
    // no wheel on the ground.
    virtual void jumpDetectionStep(bool /*airborne*/) {}

private:
    void watchJump(float dt);
    void endJump(bool counts);
    void watchDrift(float dt);

    md::Handle<Vehicle> vehicle_;
    bool airborne_ = false;
    float airTime_ = 0;
    md::Vec3 takeOff_;
    float pitchTurn_ = 0, rollTurn_ = 0;  // radians turned during this jump
    int jumps_ = 0;
    float lastJumpTime_ = 0;
    float lastJumpDistance_ = 0;
    int lastJumpFlips_ = 0;
    int flips_ = 0;
    bool drifting_ = false;
    float driftTime_ = 0;
    float lastDriftTime_ = 0;
};

}  // namespace pkg
