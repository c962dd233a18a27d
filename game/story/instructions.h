#pragma once
// The level's instruction pages (the level manager's `Story`), turned with Next. Closing shows
// the objects it hid on opening and may start play; a winning panel instead only raises the
// level-complete flag and stays up.
#include <string>

#include "game/level/ui_controller.h"
#include "game/story/paged_instructions.h"

namespace game {

class Instructions : public PagedInstructions {
public:
    md::Handle<UIController> UC;
    bool invokeGameStart = false;

    void onEnable() override;

    static void reflect(md::Reflector<Instructions>& r) {
        reflectPages(r);
        r.field<&Instructions::UC>("UC")
            .field<&Instructions::invokeGameStart>("invokeGameStart")
            .validate<&Instructions::check>();
    }

protected:
    void close() override;

private:
    std::string check() const;

    bool winRaised_ = false;  // this opening has raised the level-complete flag
};

}  // namespace game
