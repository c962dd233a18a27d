/*
 * Wraps the inherited page turning with its own opening and closing steps.
 */
#include "game/story/in_game_instructions.h"

#include "game/level/game_manager.h"
#include "game/story/typewriter.h"

namespace game {

void In_Game_Instructions::onEnable() {
    Current_Text->text.clear();
    setAllActive(ObjectToActivate, false);
    // With an empty Story, or an index kept from an earlier run past the last page, this goes
    // straight to close().
    Btn_Next();
}

void In_Game_Instructions::close() {
    setAllActive(ObjectToActivate, true);
    setAllActive(ObjectToDeActivate, false);
    Current_Text->text = Objective;
    if (WinTrigger) GameManager::Level_Complete = true;
    gameObject().setActive(false);
}

std::string In_Game_Instructions::check() const {
    if (!Current_Text) return "Current_Text is empty; name the UI text that shows the current objective";
    return checkPages();
}

}  // namespace game
