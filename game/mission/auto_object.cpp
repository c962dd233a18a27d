#include "game/mission/auto_object.h"

#include "game/level/game_manager.h"

namespace game {

void AutoObject::onEnable() {
    startRoutine("Deactivate", Deactivate());
    if (Check_Win) startRoutine("Win", Win());
}

md::Routine AutoObject::Deactivate() {
    co_await md::seconds(Time);
    // Either flag switches on, `DeActivate` included: the levels' props are authored that way.
    bool on = Active || DeActivate;
    if (Smoke) Smoke->setActive(on);
    if (Object) Object->setActive(on);
    if (Deactivate_This) gameObject().setActive(false);
}

md::Routine AutoObject::Win() {
    co_await md::seconds(Time_ToWin);
    if (!GameManager::GameOver) GameManager::Level_Complete = true;
}

}  // namespace game
