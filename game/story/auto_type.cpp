/*
 * Captions are typed one unit at a time, each cleared after a pause, and the last one leads to
 * finish, which settles the level's outcome.
 */
#include "game/story/auto_type.h"

#include "game/level/game_manager.h"
#include "game/story/typewriter.h"

namespace game {

void AutoType::start() {
    txt->text.clear();
    startRoutine("PlayText", PlayText());
}

void AutoType::Btn_Skip() {
    if (Skip_Pressed) return;
    Skip_Pressed = true;
    // Typing goes on at double pace, 0.1 s becoming 0.05 s; the 1 s pause after each caption
    // stays.
    Speed /= 2;
}

md::Routine AutoType::PlayText() {
    for (size_t i = 0; i < story.size(); ++i) {
        for (const std::string& unit : utf16Units(story[i])) {
            txt->text += unit;
            co_await md::seconds(Speed);
        }
        co_await md::seconds(1);
        txt->text.clear();
    }
    finish();
}

void AutoType::finish() {
    // A win takes precedence when both triggers are set.
    if (winTrigger) GameManager::Level_Complete = true;
    else if (looseTrigger && GameManager::GM) GameManager::GM->callLevelFail(looseCondition);
    if (Fade_Obj && !Check_Fade) Fade_Obj->setActive(true);
    else gameObject().setActive(false);
}

std::string AutoType::check() const { return txt ? "" : "txt is empty; name the UI text the captions are typed into"; }

}  // namespace game
