#pragma once
// Drives the Vehicle on its own object from the engine's named axes: the pedal axis forward
// accelerates and backward brakes (and so reverses from a standstill), the steer axis steers, the
// hand-brake axis pulls the hand-brake, and a held key boosts. For desktop runs and test drives
// until the game's own controls are on the vehicle.
//
//   {"type": "KeyboardDriver"}   // W/S, A/D or the arrows; Space for the hand-brake; left Shift to boost
#include <string>

#include "engine/core/behaviour.h"
#include "engine/input/keys.h"
#include "engine/registry/registry.h"

namespace pkg {

class Vehicle;

class KeyboardDriver : public md::Behaviour {
public:
    std::string steerAxis = "Horizontal";
    std::string pedalAxis = "Vertical";
    std::string handbrakeAxis = "Jump";
    md::Key boostKey = md::Key::LeftShift;
    md::Key upshiftKey = md::Key::None;
    md::Key downshiftKey = md::Key::None;

    void awake() override;
    void fixedUpdate() override;
    void update() override;

    static void reflect(md::Reflector<KeyboardDriver>& r) {
        r.field<&KeyboardDriver::steerAxis>("steerAxis")
            .field<&KeyboardDriver::pedalAxis>("pedalAxis")
            .field<&KeyboardDriver::handbrakeAxis>("handbrakeAxis")
            .field<&KeyboardDriver::boostKey>("boostKey")
            .field<&KeyboardDriver::upshiftKey>("upshiftKey")
            .field<&KeyboardDriver::downshiftKey>("downshiftKey");
    }

private:
    // An axis that content does not define reads as released.
    float axis(const std::string& name) const;

    md::Handle<Vehicle> vehicle_;
};

}  // namespace pkg
