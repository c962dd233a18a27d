/*
 * Each late update picks the first active target, measures its ground distance and direction from
 * an origin, and writes both to the HUD. The bearing is relative to the camera's heading, while
 * the origin is normally the driven vehicle, so the two may come from different places. Without a
 * target the display is hidden and the last bearing and distance stay stored.
 */
#include "packages/hud/objective_pointer.h"

#include <cmath>

#include "engine/graphics/camera.h"
#include "packages/vehicle/vehicle_selector.h"

namespace pkg {

const VehicleSelector* ObjectivePointer::vehicleSelector() const {
    if (selector) return selector.get();
    // Found once, not searched for every frame (the search walks the whole scene).
    if (!foundSelector_) foundSelector_ = engine().findObjectOfType<VehicleSelector>();
    return foundSelector_.get();
}

md::GameObject* ObjectivePointer::current() const {
    for (const auto& t : targets)
        if (md::GameObject* o = t.get(); o && o->activeInHierarchy()) return o;
    return nullptr;
}

// Replaces the whole list; null leaves it empty, which hides the pointer at the next late update.
void ObjectivePointer::PointAt(md::GameObject* target) {
    targets.clear();
    if (target) targets.emplace_back(target);
}

// Falls back from the driven vehicle to the main camera, then to this object, so there is an
// origin even before a vehicle is chosen.
md::Vec3 ObjectivePointer::origin() const {
    const VehicleSelector* s = vehicleSelector();
    if (const md::GameObject* vehicle = s ? s->drivenVehicle() : nullptr) return vehicle->transform().position();
    if (const md::Camera* camera = md::Camera::main(engine())) return camera->transform().position();
    return transform().position();
}

void ObjectivePointer::show(bool visible) {
    md::GameObject* shown = panel ? panel.get() : arrow.get();
    if (shown && shown->activeSelf() != visible) shown->setActive(visible);
    if (label && !visible) label->setText("");
}

void ObjectivePointer::lateUpdate() {
    md::GameObject* target = current();
    if (!target) return show(false);
    show(true);
    const md::Vec3 from = origin();
    const md::Vec3 to = target->transform().position();
    const float dx = to.x - from.x, dz = to.z - from.z;
    distance_ = std::hypot(dx, dz);
    // The view's heading on the ground; without a camera, north is ahead.
    float viewHeading = 0;
    if (const md::Camera* camera = md::Camera::main(engine())) {
        md::Vec3 f = camera->transform().forward();
        // A camera looking straight up or down has almost no ground direction, so the heading
        // stays 0.
        if (std::abs(f.x) + std::abs(f.z) > 1e-4f) viewHeading = std::atan2(f.x, f.z);
    }
    float b = (std::atan2(dx, dz) - viewHeading) * 57.2957795f;
    // Brings the difference of two headings back to the half turn on either side: a target at 170
    // seen from a view at -170 gives 340, which becomes -20, slightly to the left.
    b = std::remainder(b, 360.0f);
    bearing_ = b;
    if (arrow) arrow->transform().setLocalEulerAngles({0, 0, -bearing_});  // the screen turns counter-clockwise for +z
    if (label) label->setText(std::to_string(std::lround(distance_)) + " m");
}

void ObjectivePointer::describe(nlohmann::json& out) const {
    const md::GameObject* target = current();
    out["current"] = target ? nlohmann::json(target->name()) : nlohmann::json(nullptr);
    out["bearing"] = bearing_;
    out["distance"] = distance_;
}

}  // namespace pkg
