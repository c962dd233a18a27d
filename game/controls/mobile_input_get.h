#pragma once
// The controls bridge on the player's vehicle: once per physics step it hands the vehicle the
// scene's MobileInput pedals, hand-brake and boost, the steering (from the virtual axis
// `steerAxis`, or with `use_accel` from the device's tilt with a lead for how fast it is being
// tilted), and yaw and pitch from the tilt in every mode. No dead zone, smoothing or clamp: the
// vehicle limits its own inputs. Without a MobileInput in the scene it does nothing.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class Vehicle;
}

namespace game {

class MobileInput;

class MobileInputGet : public md::Behaviour {
public:
    md::Handle<pkg::Vehicle> vp;
    md::Handle<MobileInput> setter;
    float steerFactor = 1;
    float flipFactor = 1;
    float deltaFactor = 10;
    md::Vec3 accelerationPrev;
    md::Vec3 accelerationDelta;
    std::string steerAxis = "Horizontal";
    bool use_accel = false;

    void start() override;
    void fixedUpdate() override;

    static void reflect(md::Reflector<MobileInputGet>& r);
};

}  // namespace game
