#pragma once
// The HUD's pointer to where the player goes next: the first of `targets` that is still there
// (a checkpoint removes itself once taken, so the pointer moves on to the next one). It turns
// `arrow` on the screen the way the target lies as seen along the main camera's view (straight
// up: ahead; turned clockwise: to the right) and writes the distance from the driven vehicle
// into `label` ("120 m"). With no target left it hides `panel` (the arrow when there is no
// panel) and empties the label. Scene events can point it elsewhere with `PointAt`.
//
//   {"type": "ObjectivePointer", "panel": "InGame/Objective/Panel", "arrow": "InGame/Objective/Panel/Arrow",
//    "label": "InGame/Objective/Panel/Distance", "targets": ["checkpoint1", "checkpoint2", "Station"]}
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace pkg {

class VehicleSelector;

class ObjectivePointer : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> targets;
    md::Handle<md::GameObject> arrow;
    md::Handle<md::Text> label;
    md::Handle<md::GameObject> panel;      // shown only while there is a target; may be empty
    md::Handle<VehicleSelector> selector;  // whose driven vehicle the distance is measured from; empty: the first

    void lateUpdate() override;
    // From now on, points at `target` alone.
    void PointAt(md::GameObject* target);

    // The target pointed at, or null when none is left.
    md::GameObject* current() const;
    // Degrees clockwise from straight ahead (the main camera's view), -180..180.
    float bearing() const { return bearing_; }
    float distance() const { return distance_; }
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<ObjectivePointer>& r) {
        r.field<&ObjectivePointer::targets>("targets")
            .field<&ObjectivePointer::arrow>("arrow")
            .field<&ObjectivePointer::label>("label")
            .field<&ObjectivePointer::panel>("panel")
            .field<&ObjectivePointer::selector>("selector")
            .op<&ObjectivePointer::PointAt>("PointAt");
    }

private:
    md::Vec3 origin() const;
    void show(bool visible);

    float bearing_ = 0;
    float distance_ = 0;
    const VehicleSelector* vehicleSelector() const;
    mutable md::Handle<VehicleSelector> foundSelector_;
};

}  // namespace pkg
