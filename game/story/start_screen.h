#pragma once
// A level's opening narration (or, with `Use_End`, its own closing one): lines typed one under
// the other, none cleared, and then the fade object comes on.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"
#include "game/level/ui_controller.h"

namespace game {

class Start_Screen : public md::Behaviour {
public:
    md::Handle<UIController> UC;
    std::vector<std::string> Story;
    md::Handle<md::Text> txt;
    md::Handle<md::GameObject> FadeObj;
    bool Use_End = false;

    void onEnable() override;

    static void reflect(md::Reflector<Start_Screen>& r) {
        r.field<&Start_Screen::UC>("UC")
            .field<&Start_Screen::Story>("Story")
            .field<&Start_Screen::txt>("txt")
            .field<&Start_Screen::FadeObj>("FadeObj")
            .field<&Start_Screen::Use_End>("Use_End")
            .validate<&Start_Screen::check>();
    }

private:
    md::Routine PlayText();
    std::string check() const;
};

}  // namespace game
