#include "game/story/start_screen.h"

#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "game/story/typewriter.h"

namespace game {

void Start_Screen::onEnable() {
    if (!Use_End) {
        // The HUD finds the level manager when it is created; a HUD without one leaves the
        // scene's own lines in place rather than failing.
        if (UC->GM) Story = UC->GM->Starting_Story;
        else log().warning("Start_Screen on \"" + gameObject().name() + "\": the HUD has no level manager");
    }
    startRoutine("PlayText", PlayText());
}

md::Routine Start_Screen::PlayText() {
    for (size_t i = 0; i < Story.size(); ++i) {
        if (i > 0) txt->text += "\n";
        for (const std::string& unit : utf16Units(Story[i])) {
            txt->text += unit;
            co_await md::seconds(kTypingDelay);
        }
        co_await md::seconds(0.75f);
    }
    if (FadeObj) FadeObj->setActive(true);
}

std::string Start_Screen::check() const {
    if (!txt) return "txt is empty; name the UI text the narration is typed into";
    if (!UC && !Use_End) return "UC is empty; name the HUD whose level manager holds Starting_Story";
    return "";
}

}  // namespace game
