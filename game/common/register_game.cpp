#include "game/common/register_game.h"

#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "game/ads/ads_manager.h"
#include "game/controls/airborne_stunt_detector.h"
#include "game/controls/basic_camera_input.h"
#include "game/controls/basic_input.h"
#include "game/controls/mobile_input.h"
#include "game/controls/mobile_input_get.h"
#include "game/controls/show_hide_mouse.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/flow/checkdepedency.h"
#include "game/flow/exit.h"
#include "game/flow/exit_panel_switch.h"
#include "game/flow/loading.h"
#include "game/flow/menu_controllers.h"
#include "game/flow/rate_us_request.h"
#include "game/flow/sc_manager.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"
#include "game/level/level_progress.h"
#include "game/level/ui_controller.h"
#include "game/mission/collision_relays.h"
#include "game/mission/fire_place_triggers.h"
#include "game/mission/police_trigger.h"
#include "game/mission/respawn_trigger.h"
#include "game/mission/trigger_relays.h"
#include "game/story/activate_deactive.h"
#include "game/story/activate_on_enable.h"
#include "game/story/timed_event.h"
#include "packages/common/packages_setup.h"

namespace game {

void registerAll(md::Registry& registry) {
    md::registerEngineClasses(registry);
    pkg::registerPackageClasses(registry);
    registry.add<AdsManager>("AdsManager");
    registry.add<checkdepedency>("checkdepedency");
    registry.add<exit>("exit");
    registry.add<ExitPanelSwitch>("ExitPanelSwitch");
    registry.add<Loading>("Loading");
    registry.add<MenuControllers>("MenuControllers");
    registry.add<SC_Manager>("SC_Manager");
    registry.add<RateUsRequest>("RateUsRequest");
    registry.add<GameManager>("GameManager");
    registry.add<UIController>("UIController");
    registry.add<Car_Position>("Car_Position");
    registry.add<LevelChecker>("LevelChecker");
    registry.add<StarsCalculate>("StarsCalculate");
    registry.add<WaitToWin>("WaitToWin");
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
    registry.add<ActivateOnEnable>("ActivateOnEnable");
    registry.add<TriggerSystem>("TriggerSystem");
    registry.add<CarTrigger>("CarTrigger");
    registry.add<MenuTrigger>("MenuTrigger");
    registry.add<FirePlaceTriggers>("FirePlaceTriggers");
    registry.add<RespawnTrigger>("RespawnTrigger");
    registry.add<OnCollisionSystem>("OnCollisionSystem");
    registry.add<CollisionAbleObjects>("CollisionAbleObjects");
    registry.add<OnCollision>("OnCollision");
    registry.add<OtherColliderGameobjectName>("OtherColliderGameobjectName");
    registry.add<PoliceTrigger>("PoliceTrigger");
    registry.add<BasicInput>("BasicInput");
    registry.add<VehicleStandardInput>("VehicleStandardInput");
    registry.add<AirborneStuntDetector>("AirborneStuntDetector");
    registry.add<MobileInput>("MobileInput");
    registry.add<MobileInputGet>("MobileInputGet");
    registry.add<BasicCameraInput>("BasicCameraInput");
    registry.add<Player>("Player");
    registry.add<ShowHideMouse>("ShowHideMouse");
}

}  // namespace game
