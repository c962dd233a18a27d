/*
 * Connects the packages to an engine in two separate steps: one function enters component classes
 * in a registry under string names, the other builds services and hands them to an engine. The
 * steps share no state here, but components depend on both at run time. AxisTouchButton, for
 * example, is created by its registered class and then fetches CrossInput from its engine, which
 * throws if the services were not installed.
 */
#include "packages/common/packages_setup.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"
#include "packages/ads/ad_network_settings.h"
#include "packages/ads/ad_networks.h"
#include "packages/ads/ad_screen.h"
#include "packages/analytics/analytics_client.h"
#include "packages/crossinput/axis_touch_button.h"
#include "packages/crossinput/cross_input.h"
#include "packages/hud/checkpoint_flash.h"
#include "packages/hud/objective_pointer.h"
#include "packages/hud/speed_readout.h"
#include "packages/motion/path_follower.h"
#include "packages/ocean/ocean.h"
#include "packages/ocean/ocean_surface.h"
#include "packages/steering/steering_wheel.h"
#include "packages/uitween/panel_tween.h"
#include "packages/valuetween/rotate_tweens.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/chase_driver.h"
#include "packages/vehicle/keyboard_driver.h"
#include "packages/vehicle/stunt_detector.h"
#include "packages/vehicle/surface.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/vehicle_audio.h"
#include "packages/vehicle/vehicle_selector.h"
#include "packages/vehicle/vehicle_wheel.h"
#include "packages/vehicle/water_turret.h"
#include "packages/vehicle/waypoint.h"
#include "packages/vehicle/waypoint_driver.h"
#include "packages/vehicle2/vehicle_controller.h"

namespace pkg {

// The string is the key of the class and is independent of the C++ type, so renaming a type leaves
// the key alone. Content that names a component by its "type" has to use the same spelling.
void registerPackageClasses(md::Registry& registry) {
    registry.add<AxisTouchButton>("AxisTouchButton");
    registry.add<SteeringWheel>("SteeringWheel");
    registry.add<PanelTween>("PanelTween");
    registry.add<RotateTweens>("RotateTweens");
    registry.add<VehicleWheel>("VehicleWheel");
    registry.add<Vehicle>("Vehicle");
    registry.add<VehicleAudio>("VehicleAudio");
    registry.add<StuntDetector>("StuntDetector");
    registry.add<ChaseCamera>("ChaseCamera");
    registry.add<KeyboardDriver>("KeyboardDriver");
    registry.add<VehicleSelector>("VehicleSelector");
    registry.add<VehicleController>("VehicleController");
    registry.add<Ocean>("Ocean");
    registry.add<OceanSurface>("OceanSurface");
    registry.add<Waypoint>("Waypoint");
    registry.add<WaypointDriver>("WaypointDriver");
    registry.add<ChaseDriver>("ChaseDriver");
    registry.add<PathFollower>("PathFollower");
    registry.add<WaterTurret>("WaterTurret");
    registry.add<Surface>("Surface");
    registry.add<SpeedReadout>("SpeedReadout");
    registry.add<ObjectivePointer>("ObjectivePointer");
    registry.add<CheckpointFlash>("CheckpointFlash");
    registry.add<AdNetworkSettings>("AdNetworkSettings");
    registry.add<AdScreen>("AdScreen");
}

// Ownership of each service moves into the engine. CrossInput's constructor already reads and
// extends the engine's input, so that input has to exist before this call.
void installPackageSubsystems(md::Engine& engine, const PackageSetup& setup) {
    engine.addSubsystem(std::make_unique<CrossInput>(engine));
    engine.addSubsystem(std::make_unique<AdNetworks>(&engine.log()));
    md::Log& log = engine.log();
    AnalyticsClient::Options analytics;
    analytics.folder = setup.dataFolder;
    // A deterministic run makes the client wait for its check, which ties the result to a fixed
    // moment instead of to thread timing.
    analytics.waitForCheck = setup.deterministic;
    analytics.forcedStatus = setup.analyticsStatus;
    // The clock captures the log by reference, so the log has to outlive the client.
    engine.addSubsystem(std::make_unique<AnalyticsClient>(analytics, log, [&log] { return log.now(); }));
}

}  // namespace pkg
