#pragma once
// The HUD's speedometer: writes the speed of the vehicle the player drives into a text, in whole
// km/h over the ground ("87 km/h"), every frame. The vehicle is the one the scene's vehicle selector switched on;
// before that, or without a selector, it reads 0.
//
//   {"type": "SpeedReadout", "label": "InGame/Speed"}
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace pkg {

class VehicleSelector;

class SpeedReadout : public md::Behaviour {
public:
    md::Handle<md::Text> label;
    md::Handle<VehicleSelector> selector;  // empty: the first in the scene
    std::string unit = " km/h";

    void update() override;
    // Kilometres an hour of the driven vehicle over the ground, whichever way it moves.
    float kilometresPerHour() const;

    static void reflect(md::Reflector<SpeedReadout>& r) {
        r.field<&SpeedReadout::label>("label")
            .field<&SpeedReadout::selector>("selector")
            .field<&SpeedReadout::unit>("unit");
    }

private:
    const VehicleSelector* vehicleSelector() const;
    mutable md::Handle<VehicleSelector> foundSelector_;
};

}  // namespace pkg
