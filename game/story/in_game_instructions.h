#pragma once
// Mid-level instruction pages of its own, turned with Next; closing sets the current objective
// text and may raise the level-complete flag.
#include <string>

#include "game/story/paged_instructions.h"

namespace game {

class In_Game_Instructions : public PagedInstructions {
public:
    std::string Objective;
    md::Handle<md::Text> Current_Text;

    void onEnable() override;

    static void reflect(md::Reflector<In_Game_Instructions>& r) {
        reflectPages(r);
        r.field<&In_Game_Instructions::Objective>("Objective")
            .field<&In_Game_Instructions::Current_Text>("Current_Text")
            .validate<&In_Game_Instructions::check>();
    }

protected:
    void close() override;

private:
    std::string check() const;
};

}  // namespace game
