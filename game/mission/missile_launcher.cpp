#include "game/mission/missile_launcher.h"

#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"

namespace game {

void MMBombInitializer::start() { startRoutine("FireAMissile", FireAMissile()); }

md::Routine MMBombInitializer::FireAMissile() {
    _f_waitForLaunchNewBomb = static_cast<float>(random().range(4, 7));
    co_await md::seconds(_f_waitForLaunchNewBomb);
    if (_uicontroller) _uicontroller->FireMissile();
    // A fresh run draws a fresh delay; the loop ends for good when the launcher is switched off.
    startRoutine("FireAMissile", FireAMissile());
}

void MissilePlaceInformer::start() {
    if (GameManager::GM) GameManager::GM->_go_Rocket1 = _go_Rocket_1;
}

void MMBombInitializer::reflect(md::Reflector<MMBombInitializer>& r) {
    r.field<&MMBombInitializer::_uicontroller>("_uicontroller")
        .required()
        .state<&MMBombInitializer::_f_waitForLaunchNewBomb>("_f_waitForLaunchNewBomb");
}

}  // namespace game
