#include "game/mission/fire_place_triggers.h"

#include "engine/physics/collider.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"

namespace game {

void FirePlaceTriggers::onTriggerEnter(md::Collider& other) {
    if (!detects(other.gameObject())) return;
    respawnButtonRule();
    log().info("Fire functionality");
    other.gameObject().root().setTag("Untagged");
    if (GameManager::GM) {
        GameManager::GM->timer(false);
        GameManager::GM->callLevelFail("You Are In a Fire");
    }
    // The fail sequence has just hidden the in-level HUD; it stays shown under the fail panel.
    if (UIController::UC && UIController::UC->InGame) UIController::UC->InGame->setActive(true);
    TriggerEnterEvent.fire();
}

void FirePlaceTriggers::onTriggerExit(md::Collider& other) {
    if (detects(other.gameObject())) TriggerExitEvent.fire();
}

}  // namespace game
