#pragma once
// One wheel of a vehicle, as a child object of it. Where the object sits in the template is the
// wheel's centre with the spring fully extended, in the vehicle's own axes; the vehicle reads the
// wheel's settings when it wakes and from then on places the object where the wheel is, turned
// with the steering and rolling, so a wheel model below it (its axle along x) turns with it.
//
//   {"name": "WheelFL", "position": [-0.8, 0.35, 1.3],
//    "components": [{"type": "VehicleWheel", "radius": 0.34, "steered": true}]}
#include "engine/core/behaviour.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/registry/registry.h"

namespace pkg {

class VehicleWheel : public md::Behaviour {
public:
    float radius = 0.34f;             // metres
    float suspensionLength = 0.3f;    // metres of spring below the mounting point, unloaded
    float suspensionTravel = 0.25f;   // metres the spring may compress
    float suspensionStiffness = 22;   // per kilogram of the vehicle: 22 lets a quarter of it sag about 0.11 m
    float compressionDamping = 4.4f;  // relative units, about critical for the stiffness above
    float relaxationDamping = 2.6f;
    float maxSuspensionForce = 60000;  // newtons
    float grip = 2.0f;                 // friction: the wheel slides above this many times its load
    float rollInfluence = 0.1f;        // 0: side forces roll the body as a real car's do; 1: not at all
    bool steered = false;
    bool driven = false;
    bool handbrake = false;  // the hand-brake holds this wheel

    // The wheel as the physics wrapper takes it, mounted at `mounting` (vehicle's own axes).
    md::WheelSettings settings(md::Vec3 mounting) const;

    static void reflect(md::Reflector<VehicleWheel>& r) {
        r.field<&VehicleWheel::radius>("radius")
            .field<&VehicleWheel::suspensionLength>("suspensionLength")
            .field<&VehicleWheel::suspensionTravel>("suspensionTravel")
            .field<&VehicleWheel::suspensionStiffness>("suspensionStiffness")
            .field<&VehicleWheel::compressionDamping>("compressionDamping")
            .field<&VehicleWheel::relaxationDamping>("relaxationDamping")
            .field<&VehicleWheel::maxSuspensionForce>("maxSuspensionForce")
            .field<&VehicleWheel::grip>("grip")
            .field<&VehicleWheel::rollInfluence>("rollInfluence")
            .field<&VehicleWheel::steered>("steered")
            .field<&VehicleWheel::driven>("driven")
            .field<&VehicleWheel::handbrake>("handbrake");
    }
};

}  // namespace pkg
