#include "game/level/pause_on_focus_loss.h"

#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"

namespace game {

void PauseOnFocusLoss::update() {
    if (!input().focusLost()) return;
    auto* hud = gameObject().get<UIController>();
    if (!hud || !hud->GM) return;
    // Only in play: not on the start panel, not once paused or ended.
    bool inPlay = hud->Btn_Pause && hud->Btn_Pause->activeInHierarchy() && time().timeScale() != 0 &&
                  !GameManager::GameOver && !(hud->Level_Start && hud->Level_Start->activeInHierarchy());
    if (inPlay) hud->_Btn_Pause();
}

}  // namespace game
