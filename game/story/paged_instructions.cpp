#include "game/story/paged_instructions.h"

#include "engine/input/input.h"
#include "game/story/typewriter.h"

namespace game {

void PagedInstructions::update() {
    if (input().keyDown(md::Key::Return)) Btn_Next();
}

void PagedInstructions::Btn_Next() {
    if (CurrentIndex < 0 || static_cast<size_t>(CurrentIndex) >= Story.size()) {
        close();
        return;
    }
    stopRoutine("PlayText");
    txt->text.clear();
    startRoutine("PlayText", PlayText());
}

md::Routine PagedInstructions::PlayText() {
    // The index moves on before the page is typed, so a Next mid-page goes to the page after.
    const std::string page = Story[static_cast<size_t>(CurrentIndex)];
    ++CurrentIndex;
    for (const std::string& unit : utf16Units(page)) {
        txt->text += unit;
        co_await md::seconds(kTypingDelay);
    }
    if (NextBtn) NextBtn->setActive(true);
}

std::string PagedInstructions::checkPages() const {
    return txt ? "" : "txt is empty; name the UI text the pages are typed into";
}

}  // namespace game
