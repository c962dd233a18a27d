/*
 * Fills the registry with the classes the game can use, in one straight run with no conditions.
 * The engine's classes go in first, then the packages', then the game's own, which build on both:
 * AirborneStuntDetector, for example, derives from a package class. Each direct entry pairs a C++
 * type with a string name, and one nested call adds a further group partway through. A new game
 * class needs its header included here and an entry in this list, or the same in
 * registerPlayerOptions().
 */
#include "game/common/register_game.h"

#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "game/ads/ads_call.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_script.h"
#include "game/common/register_player_options.h"
#include "game/controls/add_buoyancy.h"
#include "game/controls/airborne_stunt_detector.h"
#include "game/controls/basic_camera_input.h"
#include "game/controls/basic_input.h"
#include "game/controls/camera_shaker.h"
#include "game/controls/capture_screen.h"
#include "game/controls/clay_shader.h"
#include "game/controls/fire_works.h"
#include "game/controls/mini_map.h"
#include "game/controls/mobile_input.h"
#include "game/controls/mobile_input_get.h"
#include "game/controls/orientation_keepers.h"
#include "game/controls/radar.h"
#include "game/controls/rain_snow.h"
#include "game/controls/show_hide_mouse.h"
#include "game/controls/spinners.h"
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
#include "game/mission/auto_object.h"
#include "game/mission/blinking_lights.h"
#include "game/mission/car_spawner.h"
#include "game/mission/collision_relays.h"
#include "game/mission/explosion_push.h"
#include "game/mission/fire_collision.h"
#include "game/mission/fire_place_triggers.h"
#include "game/mission/item_on_dead.h"
#include "game/mission/missile.h"
#include "game/mission/missile_launcher.h"
#include "game/mission/particles_controllers.h"
#include "game/mission/police_trigger.h"
#include "game/mission/respawn_trigger.h"
#include "game/mission/trigger_relays.h"
#include "game/mission/truck_explode.h"
#include "game/story/activate_deactive.h"
#include "game/story/activate_on_enable.h"
#include "game/story/auto_type.h"
#include "game/story/cut_scene_anim.h"
#include "game/story/cut_scene_anim_event.h"
#include "game/story/cut_scene_animator.h"
#include "game/story/cut_scene_random_animation.h"
#include "game/story/cut_scene_skip.h"
#include "game/story/cut_scene_story.h"
#include "game/story/in_game_instructions.h"
#include "game/story/instructions.h"
#include "game/story/start_screen.h"
#include "game/story/starting_anim.h"
#include "game/story/story_fades.h"
#include "game/story/timed_event.h"
#include "game/story/timed_helpers.h"
#include "packages/common/packages_setup.h"

namespace game {

void registerAll(md::Registry& registry) {
    md::registerEngineClasses(registry);
    pkg::registerPackageClasses(registry);
    // The string is a literal separate from the type, so renaming a C++ class leaves its
    // registered name as it was, and a mistyped string still compiles. The entries here spell both
    // alike, capitals and underscores included.
    registry.add<AdsManager>("AdsManager");
    registry.add<AdsCall>("AdsCall");
    registry.add<ConsentScript>("ConsentScript");
    registry.add<checkdepedency>("checkdepedency");
    // Inside namespace game the bare name exit finds the class game::exit before the C library's
    // exit function. The line depends on standing in this namespace; outside it, the type would
    // need the game:: prefix.
    registry.add<exit>("exit");
    registry.add<ExitPanelSwitch>("ExitPanelSwitch");
    registry.add<Loading>("Loading");
    registry.add<MenuControllers>("MenuControllers");
    registry.add<SC_Manager>("SC_Manager");
    registry.add<RateUsRequest>("RateUsRequest");
    // BasicInput relies on this class's static members: GameOver and vehicleInputAllowed() gate
    // driving, isInAir picks between driving and rotating the vehicle, and GM->useTilt selects
    // tilt steering.
    registry.add<GameManager>("GameManager");
    // BasicInput reaches the on-screen steering wheel through this class's static UC, and its
    // reflect() declares that it needs a UIController in the scene.
    registry.add<UIController>("UIController");
    registry.add<Car_Position>("Car_Position");
    // No include is named after this class or the next two. One header can declare several
    // classes, so search for the declaration, not for a file of that name.
    registry.add<LevelChecker>("LevelChecker");
    registry.add<StarsCalculate>("StarsCalculate");
    registry.add<WaitToWin>("WaitToWin");
    // These classes are added at this point, between WaitToWin and TimedEvent. A class listed
    // there must not be repeated here, or it would be added twice.
    registerPlayerOptions(registry);
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
    registry.add<ActivateOnEnable>("ActivateOnEnable");
    registry.add<AnimDelay>("AnimDelay");
    registry.add<PlayAnimation>("PlayAnimation");
    // An underscore followed by a digit is reserved only in the global namespace, so this name is
    // legal for a class inside namespace game.
    registry.add<_321>("_321");
    registry.add<DestroyMeAfter>("DestroyMeAfter");
    registry.add<CutSceneFade>("CutSceneFade");
    registry.add<Dialogues_Panel>("Dialogues_Panel");
    registry.add<Fade_Call>("Fade_Call");
    registry.add<CarSpawner>("CarSpawner");
    registry.add<AutoObject>("AutoObject");
    registry.add<AutoType>("AutoType");
    registry.add<Start_Screen>("Start_Screen");
    registry.add<CutSceneStory>("CutSceneStory");
    registry.add<Instructions>("Instructions");
    registry.add<In_Game_Instructions>("In_Game_Instructions");
    registry.add<Starting_Anim>("Starting_Anim");
    registry.add<CutSceneAnimEvent>("CutSceneAnimEvent");
    registry.add<CutSceneStopAnim>("CutSceneStopAnim");
    registry.add<CutSceneAnimator>("CutSceneAnimator");
    registry.add<CutSceneRandomAnimation>("CutSceneRandomAnimation");
    registry.add<CutSceneAnim>("CutSceneAnim");
    registry.add<CutScene_Skip>("CutScene_Skip");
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
    registry.add<MMBombInitializer>("MMBombInitializer");
    registry.add<MissilePlaceInformer>("MissilePlaceInformer");
    registry.add<Missile>("Missile");
    registry.add<GetHitMissile>("GetHitMissile");
    registry.add<ExplosionBlast>("ExplosionBlast");
    registry.add<TruckExplode>("TruckExplode");
    registry.add<ItemOnDead>("ItemOnDead");
    registry.add<Lasers>("Lasers");
    registry.add<Shoot_>("Shoot_");
    registry.add<FireCollision>("FireCollision");
    registry.add<WaterCollision>("WaterCollision");
    registry.add<ParticlesControllers>("ParticlesControllers");
    registry.add<BasicInput>("BasicInput");
    registry.add<VehicleStandardInput>("VehicleStandardInput");
    // Works together with BasicInput: this class writes GameManager::isInAir, and BasicInput reads
    // it at each physics step to choose what the pedals and steering do.
    registry.add<AirborneStuntDetector>("AirborneStuntDetector");
    registry.add<MobileInput>("MobileInput");
    registry.add<MobileInputGet>("MobileInputGet");
    registry.add<BasicCameraInput>("BasicCameraInput");
    // Declared in basic_camera_input.h beside BasicCameraInput. It moves by the engine's own axes
    // and is unrelated to the options that registerPlayerOptions() covers.
    registry.add<Player>("Player");
    registry.add<ShowHideMouse>("ShowHideMouse");
    registry.add<Radar>("Radar");
    registry.add<miniCameraScript>("miniCameraScript");
    registry.add<FollowCharacter>("FollowCharacter");
    registry.add<GUIManager>("GUIManager");
    registry.add<CameraShaker>("CameraShaker");
    registry.add<ShakeCamera>("ShakeCamera");
    // Looks for an object named "Ocean" when it starts and leaves its own object where it is if
    // there is none.
    registry.add<AddBuoyancy>("AddBuoyancy");
    registry.add<Rotate_Obj>("Rotate_Obj");
    registry.add<tazo_rotate>("tazo_rotate");
    registry.add<RotationHelper>("RotationHelper");
    registry.add<ParticleIdenticalRotation>("ParticleIdenticalRotation");
    registry.add<BillBoard>("BillBoard");
    registry.add<LookAtCamera>("LookAtCamera");
    registry.add<FireWorks>("FireWorks");
    registry.add<ActivateDeactivateRainSnow>("ActivateDeactivateRainSnow");
    registry.add<Clay_Shader>("Clay_Shader");
    registry.add<CaptureScreen>("CaptureScreen");
}

}  // namespace game
