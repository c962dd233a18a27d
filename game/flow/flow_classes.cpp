/*
 * Adds the flow scripts to the registry, each under a string equal to its class name. The strings
 * are written by hand, so renaming a class does not rename its entry. A further script needs its
 * header included here and a line of its own below.
 */
#include "game/flow/flow_classes.h"

#include "engine/registry/registry.h"
#include "game/flow/checkdepedency.h"
#include "game/flow/control_choice.h"
#include "game/flow/exit.h"
#include "game/flow/exit_panel_switch.h"
#include "game/flow/loading.h"
#include "game/flow/menu_controllers.h"
#include "game/flow/menu_navigator.h"
#include "game/flow/rate_us_request.h"
#include "game/flow/sc_manager.h"
#include "game/flow/settings_panel.h"
#include "game/flow/splash_skip.h"
#include "game/flow/story_over_banner.h"

namespace game {

void registerFlowClasses(md::Registry& registry) {
    registry.add<checkdepedency>("checkdepedency");
    // Inside this namespace the name means game::exit, not the C library's function.
    registry.add<exit>("exit");
    registry.add<ExitPanelSwitch>("ExitPanelSwitch");
    registry.add<Loading>("Loading");
    registry.add<MenuControllers>("MenuControllers");
    registry.add<SC_Manager>("SC_Manager");
    registry.add<RateUsRequest>("RateUsRequest");
    registry.add<ControlChoice>("ControlChoice");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<MenuNavigator>("MenuNavigator");
    registry.add<SplashSkip>("SplashSkip");
    registry.add<StoryOverBanner>("StoryOverBanner");
}

}  // namespace game
