/*
 * Fills the registry with the controls scripts in a single pass: one add call per class, no
 * conditions, and no state kept here. Each string is spelled exactly as its class, including odd
 * forms such as tazo_rotate and Clay_Shader, so a renamed class needs its string considered
 * separately. Headers and entries do not pair one to one, since some headers declare several
 * scripts.
 */
#include "game/controls/controls_classes.h"

#include "engine/registry/registry.h"
#include "game/controls/add_buoyancy.h"
#include "game/controls/airborne_stunt_detector.h"
#include "game/controls/basic_camera_input.h"
#include "game/controls/basic_input.h"
#include "game/controls/camera_shaker.h"
#include "game/controls/capture_screen.h"
#include "game/controls/clay_look_switch.h"
#include "game/controls/clay_shader.h"
#include "game/controls/fire_works.h"
#include "game/controls/layout_steering.h"
#include "game/controls/mini_map.h"
#include "game/controls/mobile_input.h"
#include "game/controls/mobile_input_get.h"
#include "game/controls/orientation_keepers.h"
#include "game/controls/radar.h"
#include "game/controls/rain_snow.h"
#include "game/controls/show_hide_mouse.h"
#include "game/controls/spinners.h"
#include "game/controls/vehicle_standard_input.h"

namespace game {

void registerControlsClasses(md::Registry& registry) {
    registry.add<BasicInput>("BasicInput");
    // Its reflect function names Clay_Shader as a needed partner on the same object, so the two
    // entries belong together.
    registry.add<ClayLookSwitch>("ClayLookSwitch");
    registry.add<VehicleStandardInput>("VehicleStandardInput");
    // Only the game's subclass is added here; its reflect function inherits the description of
    // pkg::StuntDetector.
    registry.add<AirborneStuntDetector>("AirborneStuntDetector");
    registry.add<MobileInput>("MobileInput");
    registry.add<MobileInputGet>("MobileInputGet");
    registry.add<LayoutSteering>("LayoutSteering");
    registry.add<BasicCameraInput>("BasicCameraInput");
    registry.add<Player>("Player");
    registry.add<ShowHideMouse>("ShowHideMouse");
    registry.add<Radar>("Radar");
    // This class and the next two come from mini_map.h and are separate scripts, each with its own
    // target or picture.
    registry.add<miniCameraScript>("miniCameraScript");
    registry.add<FollowCharacter>("FollowCharacter");
    registry.add<GUIManager>("GUIManager");
    registry.add<CameraShaker>("CameraShaker");
    registry.add<ShakeCamera>("ShakeCamera");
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
