#include "game/story/instructions.h"

#include "game/level/game_manager.h"
#include "game/story/typewriter.h"

namespace game {

void Instructions::onEnable() {
    winRaised_ = false;
    // The HUD finds the level manager when it is created; without one the scene's own pages stay.
    if (UC->GM) Story = UC->GM->Story;
    else log().warning("Instructions on \"" + gameObject().name() + "\": the HUD has no level manager");
    setAllActive(ObjectToActivate, false);
    Btn_Next();
}

void Instructions::close() {
    if (WinTrigger) {
        // The panel stays up and keeps listening for Return: a second press must not run the
        // level-complete sequence (panel, unlock, ad, analytics) a second time.
        if (!winRaised_) GameManager::Level_Complete = true;
        winRaised_ = true;
        return;
    }
    setAllActive(ObjectToActivate, true);
    setAllActive(ObjectToDeActivate, false);
    if (invokeGameStart && GameManager::GM) GameManager::GM->fireGameStart();
    gameObject().setActive(false);
}

std::string Instructions::check() const {
    if (!UC) return "UC is empty; name the HUD whose level manager holds the instruction Story";
    return checkPages();
}

}  // namespace game
