#include "packages/hud/speed_readout.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle_selector.h"

namespace pkg {

const VehicleSelector* SpeedReadout::vehicleSelector() const {
    if (selector) return selector.get();
    // Found once, not searched for every frame (the search walks the whole scene).
    if (!foundSelector_) foundSelector_ = engine().findObjectOfType<VehicleSelector>();
    return foundSelector_.get();
}

float SpeedReadout::kilometresPerHour() const {
    const VehicleSelector* s = vehicleSelector();
    const md::GameObject* vehicle = s ? s->drivenVehicle() : nullptr;
    const md::Rigidbody* body = vehicle ? vehicle->get<md::Rigidbody>() : nullptr;
    if (!body) return 0;
    // Over the ground: a car settling on its springs at a standstill reads 0.
    const md::Vec3 v = body->velocity();
    return std::hypot(v.x, v.z) * 3.6f;
}

void SpeedReadout::update() {
    if (label) label->setText(std::to_string(std::lround(kilometresPerHour())) + unit);
}

}  // namespace pkg
