#pragma once
// Puts the chosen vehicle into the level as the driven vehicle. The vehicles are objects of the
// scene (normally inactive) in `vehicles`; spawning number N switches off the vehicle it spawned
// before, moves number N to the spawn point, switches it on, at rest, and makes it the vehicle the
// chase camera follows: `chaseCamera`, or the scene's first ChaseCamera when that is empty.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "packages/vehicle/chase_camera.h"

namespace pkg {

class VehicleSelector : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> vehicles;
    md::Handle<md::GameObject> spawnPoint;
    md::Handle<ChaseCamera> chaseCamera;

    // The vehicle now driven, or empty.
    md::GameObject* drivenVehicle() const { return driven_.get(); }
    // Does nothing (with a warning) for a number outside the list.
    void spawnVehicle(int index);

    static void reflect(md::Reflector<VehicleSelector>& r) {
        r.field<&VehicleSelector::vehicles>("vehicles")
            .field<&VehicleSelector::spawnPoint>("spawnPoint")
            .field<&VehicleSelector::chaseCamera>("chaseCamera")
            .op<&VehicleSelector::spawnVehicle>("spawnVehicle");
    }

private:
    void follow(md::GameObject& vehicle);

    md::Handle<md::GameObject> driven_;
};

}  // namespace pkg
