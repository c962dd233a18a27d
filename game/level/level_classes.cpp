/*
 * Hands ten level behaviours to the engine's registry, each under a string that matches its class
 * name. The strings are separate literals, so renaming a class does not change the name it is
 * registered under, and a new level script needs its own line here.
 */
#include "game/level/level_classes.h"

#include "engine/registry/registry.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"
#include "game/level/level_progress.h"
#include "game/level/pause_on_focus_loss.h"
#include "game/level/progress_display.h"
#include "game/level/replay_controls.h"
#include "game/level/ui_controller.h"

namespace game {

void registerLevelClasses(md::Registry& registry) {
    registry.add<GameManager>("GameManager");
    registry.add<UIController>("UIController");
    registry.add<Car_Position>("Car_Position");
    registry.add<LevelChecker>("LevelChecker");
    registry.add<StarsCalculate>("StarsCalculate");
    registry.add<WaitToWin>("WaitToWin");
    registry.add<LevelBadges>("LevelBadges");
    registry.add<BestTimeText>("BestTimeText");
    registry.add<PauseOnFocusLoss>("PauseOnFocusLoss");
    registry.add<ReplayControls>("ReplayControls");
}

}  // namespace game
