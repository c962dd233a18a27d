/*
 * Copies exitcall to the panel after the frame's updates, switching it only on a change.
 */
#include "game/flow/exit_panel_switch.h"

#include "game/flow/exit.h"

namespace game {

void ExitPanelSwitch::lateUpdate() {
    bool open = prompt->exitcall;
    if (panel->activeSelf() != open) panel->setActive(open);
}

}  // namespace game
