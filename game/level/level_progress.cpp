#include "game/level/level_progress.h"

#include "engine/ui/button.h"
#include "game/common/settings_keys.h"
#include "game/level/game_manager.h"
#include "game/level/level_records.h"

namespace game {

void LevelChecker::onEnable() {
    // Only ever makes buttons pressable; the scene keeps the locked ones non-interactable.
    int unlocked = settings().getInt(keys::kLevelsUnlocked, keys::kLevelsUnlockedDefault);
    for (size_t i = 0; static_cast<int>(i) < unlocked && i < Levels.size(); ++i)
        if (Levels[i])
            if (auto* button = Levels[i]->get<md::Button>()) button->setInteractable(true);
}

void StarsCalculate::onEnable() {
    if (!GameManager::GM) return;
    GameManager& gm = *GameManager::GM;
    levelTime = gm.intTime;
    // There is always at least one star.
    auto shown = static_cast<size_t>(starRating(gm._threeStars, gm._twoStars, levelTime));
    for (size_t i = 0; i < shown && i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->setActive(true);
}

void WaitToWin::onEnable() { startRoutine("Wait", Wait()); }

md::Routine WaitToWin::Wait() {
    co_await md::seconds(3);
    GameManager::Level_Complete = true;  // it does not look at GameOver
}

}  // namespace game
