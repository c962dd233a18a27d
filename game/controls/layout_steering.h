#pragma once
// Steering for a car that steers from a virtual axis (the controls bridge, MobileInputGet) in the
// HUD's other two layouts: while the steering wheel is shown it holds the axis at the wheel's
// value, and in the tilt layout at the device's tilt, each shaped by the player's steering feel
// (sensitivity, dead zone, upright). With the arrows it lets go, so the arrows and the keyboard
// hold the axis as before. It finds the wheel through the HUD at its first frame.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class SteeringWheel;
}

namespace game {

class LayoutSteering : public md::Behaviour {
public:
    std::string axisName = "Horizontal";
    float steerFactor = 1;  // gain of the tilt

    void start() override;
    void update() override;
    void onDisable() override;

    static void reflect(md::Reflector<LayoutSteering>& r);

private:
    bool steering(float& value) const;
    void letGo();

    md::Handle<pkg::SteeringWheel> wheel_;
    uint64_t source_ = 0;  // its hold on the axis, as the cross-platform input counts holders
    bool holding_ = false;
};

}  // namespace game
