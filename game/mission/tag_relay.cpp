/*
 * Tag matching and the respawn button rule for the relays built on this base.
 */
#include "game/mission/tag_relay.h"

#include <algorithm>

#include "game/level/ui_controller.h"

namespace game {

bool TagRelay::detects(const md::GameObject& other) const {
    return std::find(tagsToDetect.begin(), tagsToDetect.end(), other.tag()) != tagsToDetect.end();
}

void TagRelay::respawnButtonRule() const {
    // Any other name, even "_Trigger (1)", hides the button.
    if (gameObject().name() == "_Trigger") return;
    if (UIController::UC && UIController::UC->ReSpawn) UIController::UC->ReSpawn->setActive(false);
}

}  // namespace game
