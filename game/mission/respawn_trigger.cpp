/*
 * The checkpoint passes its own object to the respawn point of the level's PlayerCar, whichever
 * tagged object entered.
 */
#include "game/mission/respawn_trigger.h"

#include "engine/physics/collider.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"

namespace game {

void RespawnTrigger::start() { pointTransform = &gameObject(); }

void RespawnTrigger::onTriggerEnter(md::Collider& other) {
    if (!other.gameObject().compareTag(CarTag)) return;
    if (GameManager::GM && GameManager::GM->PlayerCar)
        if (auto* respawn = GameManager::GM->PlayerCar->get<Car_Position>())
            respawn->UpdatePosition(pointTransform.get());
    // Runs even when no respawn point could be updated.
    engine().destroy(gameObject());
}

}  // namespace game
