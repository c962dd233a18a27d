#pragma once
// Fades through black that hide changes inside a level. Each plays its sequence once per
// enabling; switching the object off midway stops it where it is.
//  - CutSceneFade: the closing fade of a cut scene, on the black image of its own object. It
//    switches its two lists while the screen is darkest, fades back, may raise the
//    level-complete flag, and switches itself off, so it can be enabled for another run.
//  - Dialogues_Panel: the opening of an instruction panel: its own black image fades in, then
//    `_Instruction` is shown over it.
//  - Fade_Call: a transition on the HUD's fade image through the level manager: fade in, run
//    `fadeEvent` while the screen is black (optionally hiding the player's vehicle), fade out.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/image.h"

namespace game {

class CutSceneFade : public md::Behaviour {
public:
    static constexpr float kFadeSeconds = 2;

    std::vector<md::Handle<md::GameObject>> ObjectToactivate;
    std::vector<md::Handle<md::GameObject>> ObjectToDeactivate;
    bool Win = false;

    void onEnable() override;
    static void FadeToBlack(md::Image* blackScreen);
    static void FadeFromBlack(md::Image* blackScreen);

    static void reflect(md::Reflector<CutSceneFade>& r) {
        r.field<&CutSceneFade::ObjectToactivate>("ObjectToactivate")
            .field<&CutSceneFade::ObjectToDeactivate>("ObjectToDeactivate")
            .field<&CutSceneFade::Win>("Win")
            .op<&CutSceneFade::FadeToBlack>("FadeToBlack")
            .op<&CutSceneFade::FadeFromBlack>("FadeFromBlack");
    }

private:
    md::Routine Activate();
};

class Dialogues_Panel : public md::Behaviour {
public:
    static constexpr float kFadeSeconds = 1;

    md::Handle<md::GameObject> _Instruction;

    void onEnable() override;
    static void FadeToBlack(md::Image* blackScreen);
    static void FadeFromBlack(md::Image* blackScreen);

    static void reflect(md::Reflector<Dialogues_Panel>& r) {
        r.field<&Dialogues_Panel::_Instruction>("_Instruction")
            .op<&Dialogues_Panel::FadeToBlack>("FadeToBlack")
            .op<&Dialogues_Panel::FadeFromBlack>("FadeFromBlack");
    }

private:
    md::Routine FadeToBlack_Wait();
};

class Fade_Call : public md::Behaviour {
public:
    md::CustomEvents fadeEvent;
    bool DeactivatePlayerCar = false;

    void onEnable() override;

    static void reflect(md::Reflector<Fade_Call>& r) {
        r.field<&Fade_Call::fadeEvent>("fadeEvent").field<&Fade_Call::DeactivatePlayerCar>("DeactivatePlayerCar");
    }

private:
    md::Routine callFade();
};

}  // namespace game
