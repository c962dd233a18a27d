/*
 * Hands each airborne reading to BasicInput through the static flag GameManager::isInAir.
 */
#include "game/controls/airborne_stunt_detector.h"

#include "game/level/game_manager.h"

namespace game {

void AirborneStuntDetector::jumpDetectionStep(bool airborne) { GameManager::isInAir = airborne; }

}  // namespace game
