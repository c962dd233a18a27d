#include "game/common/register_game.h"

#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "packages/common/packages_setup.h"
#include "game/ads/ads_manager.h"
#include "game/flow/checkdepedency.h"
#include "game/flow/exit.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"
#include "game/level/level_progress.h"
#include "game/level/ui_controller.h"
#include "game/story/activate_deactive.h"
#include "game/story/activate_on_enable.h"
#include "game/story/timed_event.h"

namespace game {

void registerAll(md::Registry& registry) {
    md::registerEngineClasses(registry);
    pkg::registerPackageClasses(registry);
    registry.add<AdsManager>("AdsManager");
    registry.add<checkdepedency>("checkdepedency");
    registry.add<exit>("exit");
    registry.add<GameManager>("GameManager");
    registry.add<UIController>("UIController");
    registry.add<Car_Position>("Car_Position");
    registry.add<LevelChecker>("LevelChecker");
    registry.add<StarsCalculate>("StarsCalculate");
    registry.add<WaitToWin>("WaitToWin");
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
    registry.add<ActivateOnEnable>("ActivateOnEnable");
}

}  // namespace game
