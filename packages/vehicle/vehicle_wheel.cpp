/*
 * Copies one wheel's tuning into the settings struct that the physics wrapper takes.
 */
#include "packages/vehicle/vehicle_wheel.h"

namespace pkg {

md::WheelSettings VehicleWheel::settings(md::Vec3 mounting) const {
    md::WheelSettings w;
    w.connectionPoint = mounting;
    w.radius = radius;
    w.suspensionRestLength = suspensionLength;
    w.maxSuspensionTravel = suspensionTravel;
    w.suspensionStiffness = suspensionStiffness;
    w.compressionDamping = compressionDamping;
    w.relaxationDamping = relaxationDamping;
    w.maxSuspensionForce = maxSuspensionForce;
    w.frictionSlip = grip;
    w.rollInfluence = rollInfluence;
    // Neither `driven` nor `handbrake` is passed on here, so a caller must read them from the
    // component.
    w.front = steered;
    return w;
}

}  // namespace pkg
