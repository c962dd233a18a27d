#include "game/story/cut_scene_story.h"

#include "game/story/typewriter.h"

namespace game {

void CutSceneStory::onEnable() { startRoutine("PlayText", PlayText()); }

md::Routine CutSceneStory::PlayText() {
    // Past the last line (or with no lines) there is nothing to type, and the lists have already
    // been switched once: switching them again could restart whatever they started.
    if (CurrentIndex < 0 || static_cast<size_t>(CurrentIndex) >= Story.size()) co_return;
    for (const std::string& unit : utf16Units(Story[static_cast<size_t>(CurrentIndex)])) {
        txt->text += unit;
        co_await md::seconds(kTypingDelay);
    }
    ++CurrentIndex;
    if (static_cast<size_t>(CurrentIndex) < Story.size()) {
        co_await md::seconds(1);
        txt->text.clear();
        startRoutine("PlayText", PlayText());
        co_return;
    }
    setAllActive(ObjectsToActivate, true);
    setAllActive(ObjectsToDeActivate, false);
}

std::string CutSceneStory::check() const {
    return txt ? "" : "txt is empty; name the UI text the subtitles are typed into";
}

}  // namespace game
