#pragma once
// The vehicle package's stunt detector with the game's one rule added: at each physics step of
// its jump detection (switched on, vehicle not crashing) it writes GameManager::isInAir, true
// while none of the vehicle's wheels touches the ground. When jump detection does not run the
// flag keeps its last value.
#include "engine/registry/registry.h"
#include "packages/vehicle/stunt_detector.h"

namespace game {

class AirborneStuntDetector : public pkg::StuntDetector {
public:
    static void reflect(md::Reflector<AirborneStuntDetector>& r) { r.inherit<pkg::StuntDetector>(); }

protected:
    void jumpDetectionStep(bool airborne) override;
};

}  // namespace game
