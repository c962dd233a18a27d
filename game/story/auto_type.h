#pragma once
// A caption sequence typed out by itself from the first frame: each caption holds for a second
// and is cleared; after the last one the level may be won or lost, and then the fade object comes
// on or the presenter hides itself.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace game {

class AutoType : public md::Behaviour {
public:
    md::Handle<md::GameObject> Fade_Obj;
    md::Handle<md::Text> txt;
    std::vector<std::string> story;
    bool winTrigger = false;
    bool looseTrigger = false;
    std::string looseCondition;
    float Speed = 0.05f;  // seconds per character, read before every character's wait
    bool Skip_Pressed = false;
    bool Check_Fade = false;

    void start() override;
    // Types faster from the next character on; only the first press counts.
    void Btn_Skip();

    static void reflect(md::Reflector<AutoType>& r) {
        r.field<&AutoType::Fade_Obj>("Fade_Obj")
            .field<&AutoType::txt>("txt")
            .field<&AutoType::story>("story")
            .field<&AutoType::winTrigger>("winTrigger")
            .field<&AutoType::looseTrigger>("looseTrigger")
            .field<&AutoType::looseCondition>("looseCondition")
            .field<&AutoType::Speed>("Speed")
            .state<&AutoType::Skip_Pressed>("Skip_Pressed")
            .field<&AutoType::Check_Fade>("Check_Fade")
            .op<&AutoType::Btn_Skip>("Btn_Skip")
            .validate<&AutoType::check>();
    }

private:
    md::Routine PlayText();
    void finish();
    std::string check() const;
};

}  // namespace game
