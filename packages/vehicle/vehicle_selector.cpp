#include "packages/vehicle/vehicle_selector.h"

#include "engine/physics/rigidbody.h"

namespace pkg {

void VehicleSelector::spawnVehicle(int index) {
    if (index < 0 || static_cast<size_t>(index) >= vehicles.size() || !vehicles[static_cast<size_t>(index)]) {
        log().warning("vehicle selector: no vehicle number " + std::to_string(index));
        return;
    }
    md::GameObject& vehicle = *vehicles[static_cast<size_t>(index)];
    // Only one vehicle is driven: the one spawned before leaves the level.
    if (driven_ && driven_.get() != &vehicle) driven_->setActive(false);
    if (spawnPoint) {
        vehicle.transform().setPosition(spawnPoint->transform().position());
        vehicle.transform().setRotation(spawnPoint->transform().rotation());
    }
    // A vehicle driven before keeps no speed from then.
    if (auto* body = vehicle.get<md::Rigidbody>()) {
        body->setVelocity(md::Vec3::zero());
        body->setAngularVelocity(md::Vec3::zero());
    }
    vehicle.setActive(true);
    driven_ = &vehicle;
    follow(vehicle);
}

void VehicleSelector::follow(md::GameObject& vehicle) {
    ChaseCamera* camera = chaseCamera ? chaseCamera.get() : engine().findObjectOfType<ChaseCamera>();
    if (camera) camera->setTarget(&vehicle);
}

}  // namespace pkg
