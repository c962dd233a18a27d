#pragma once
// What the ground is like to drive on, on a ground collider's object: `grip` multiplies the
// wheels' own grip on it, and `rollingDrag` is its rolling resistance, the share of a vehicle's
// weight that holds it back while it rolls (so a released pedal slows it sooner on grass than on
// the road). Ground without a Surface drives as the road does.
//
//   road 1 / 0.015 (the default)   snow 0.6 / 0.03   grass 0.75 / 0.08   sand 0.65 / 0.2
//   {"type": "Surface", "grip": 0.75, "rollingDrag": 0.08}
#include "engine/core/component.h"
#include "engine/registry/registry.h"

namespace pkg {

class Surface : public md::Component {
public:
    static constexpr float kRoadGrip = 1;
    static constexpr float kRoadRollingDrag = 0.015f;

    float grip = kRoadGrip;
    float rollingDrag = kRoadRollingDrag;

    static void reflect(md::Reflector<Surface>& r) {
        r.field<&Surface::grip>("grip").field<&Surface::rollingDrag>("rollingDrag");
    }
};

}  // namespace pkg
