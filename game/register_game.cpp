/*
 * A single call fills the registry from the bottom layer up: engine, packages, then the game's own
 * subsystems. Each subsystem keeps its own list, so a new script is added there and just a new
 * subsystem needs a line here.
 */
#include "game/register_game.h"

#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_classes.h"
#include "game/controls/controls_classes.h"
#include "game/flow/flow_classes.h"
#include "game/flow/store_page.h"
#include "game/level/level_classes.h"
#include "game/mission/mission_classes.h"
#include "game/story/story_classes.h"
#include "packages/common/packages_setup.h"

namespace game {

void registerAll(md::Registry& registry) {
    md::registerEngineClasses(registry);
    pkg::registerPackageClasses(registry);
    registerAdsClasses(registry);
    registerLevelClasses(registry);
    registerFlowClasses(registry);
    registerMissionClasses(registry);
    registerControlsClasses(registry);
    registerStoryClasses(registry);
    // The sections of build.json the game reads itself, for the content checker.
    registry.addProjectCheck("links", &StoreLinks::checkSection);
    // The check is handed over as a function pointer and is not run here.
    registry.addProjectCheck("ads", &AdSettings::checkSection);
}

}  // namespace game
