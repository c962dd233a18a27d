/*
 * Adds the player-option classes to the registry on behalf of registerAll(), which calls this
 * partway through its own list.
 */
#include "game/common/register_player_options.h"

#include "engine/registry/registry.h"
#include "game/flow/control_choice.h"
#include "game/flow/menu_navigator.h"
#include "game/flow/settings_panel.h"
#include "game/flow/splash_skip.h"
#include "game/level/pause_on_focus_loss.h"
#include "game/level/progress_display.h"
#include "game/level/replay_controls.h"

namespace game {

void registerPlayerOptions(md::Registry& registry) {
    registry.add<ControlChoice>("ControlChoice");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<MenuNavigator>("MenuNavigator");
    registry.add<SplashSkip>("SplashSkip");
    // No include is named after this class or BestTimeText; both come in through one of the
    // headers above.
    registry.add<LevelBadges>("LevelBadges");
    registry.add<BestTimeText>("BestTimeText");
    registry.add<PauseOnFocusLoss>("PauseOnFocusLoss");
    registry.add<ReplayControls>("ReplayControls");
}

}  // namespace game
