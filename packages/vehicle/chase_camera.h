#pragma once
// Follows the driven vehicle from behind and above, moving its own object (which carries the
// Camera). It swings round behind the vehicle's heading smoothly instead of turning with every
// twitch of the body, rides bumps with a softened height, and keeps level when the vehicle
// flips. Two look inputs (-1..1) turn the view round the vehicle and up or down; let go, the
// view eases back behind it.
//
//   {"type": "ChaseCamera", "target": "Car", "distance": 6.5, "height": 2.2}
#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"
#include "engine/registry/registry.h"

namespace pkg {

class ChaseCamera : public md::Behaviour {
public:
    md::Handle<md::GameObject> target;
    float distance = 6.5f;        // metres behind the target
    float height = 2.2f;          // metres above it
    float lookHeight = 1.0f;      // the point aimed at, metres above the target's origin
    float turnSpeed = 3.5f;       // per second: how quickly the camera swings behind a new heading
    float heightSpeed = 6;        // per second: how quickly it follows the target up and down
    float lookAroundRange = 150;  // degrees round the target at full horizontal look input
    float lookUpRange = 35;       // degrees up (or down) at full vertical look input
    float lookSpeed = 6;          // per second: how quickly the view follows the look inputs
    // Walls and buildings between the target and the camera pull it in, to `clearance` metres
    // short of them; it eases back out at `recoverSpeed` once they are out of the way.
    md::LayerMask keepOutOf = md::LayerMask::everything();
    float clearance = 0.3f;
    float recoverSpeed = 3;  // per second
    bool calm = false;       // the player's reduced motion: follows at half these speeds

    // Follows `vehicle` from now on, placed behind it at once.
    void setTarget(md::GameObject* vehicle);
    void setLookX(float x);
    void setLookY(float y);
    float lookX() const { return lookX_; }
    float lookY() const { return lookY_; }
    // Puts the camera in its place behind the target at once.
    void snap();

    void start() override;
    void lateUpdate() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<ChaseCamera>& r) {
        r.field<&ChaseCamera::target>("target")
            .field<&ChaseCamera::distance>("distance")
            .field<&ChaseCamera::height>("height")
            .field<&ChaseCamera::lookHeight>("lookHeight")
            .field<&ChaseCamera::turnSpeed>("turnSpeed")
            .field<&ChaseCamera::heightSpeed>("heightSpeed")
            .field<&ChaseCamera::lookAroundRange>("lookAroundRange")
            .field<&ChaseCamera::lookUpRange>("lookUpRange")
            .field<&ChaseCamera::lookSpeed>("lookSpeed")
            .field<&ChaseCamera::keepOutOf>("keepOutOf")
            .field<&ChaseCamera::clearance>("clearance")
            .field<&ChaseCamera::recoverSpeed>("recoverSpeed")
            .state<&ChaseCamera::lookX_>("lookX")
            .state<&ChaseCamera::lookY_>("lookY")
            .op<&ChaseCamera::setLookX>("setLookX")
            .op<&ChaseCamera::setLookY>("setLookY");
    }

private:
    // The heading (degrees about up) the camera should sit behind; the last one when the
    // vehicle points straight up or down.
    float targetHeading();
    void place(float dt);
    // How far from the focus the camera may stand along `direction` (unit) before something solid.
    float clearReach(md::Vec3 focus, md::Vec3 direction, float reach) const;

    float lookX_ = 0, lookY_ = 0;
    float heading_ = 0;                  // degrees, smoothed
    float focusHeight_ = 0;              // metres, smoothed
    float lookAround_ = 0, lookUp_ = 0;  // degrees, smoothed
    float reach_ = -1;                   // metres from the focus, pulled in by walls; -1: unset
    bool placed_ = false;
};

}  // namespace pkg
