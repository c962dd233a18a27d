/*
 * The failure is handed over through two GameManager statics, so no manager instance is needed
 * here.
 */
#include "game/mission/police_trigger.h"

#include "engine/anim/animator.h"
#include "game/level/game_manager.h"

namespace game {

void PoliceTrigger::Trigger() {
    if (isCaught || Causes.empty()) return;
    GameManager::Level_Failed = true;
    // The upper bound is excluded: three causes give 0, 1 or 2, each a valid index.
    int pick = random().range(0, static_cast<int>(Causes.size()));
    GameManager::LevelFailed_Cause = Causes[static_cast<size_t>(pick)];
    if (auto* animator = gameObject().get<md::Animator>()) animator->setTrigger("Hit");
    isCaught = true;
}

std::string PoliceTrigger::checkCauses() const {
    return Causes.empty() ? "Causes is empty; give at least one failure text for the fail panel" : "";
}

}  // namespace game
