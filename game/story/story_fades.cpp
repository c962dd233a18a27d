#include "game/story/story_fades.h"

#include "game/flow/black_fade.h"
#include "game/level/game_manager.h"

namespace game {

namespace {

// The fade operations take the image as the scene gives it; a missing one fades nothing.
void fade(md::Image* blackScreen, float from, float to, float seconds) {
    if (blackScreen) fadeBlack(*blackScreen, from, to, seconds);
}

void setAll(const std::vector<md::Handle<md::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->setActive(active);
}

}  // namespace

void CutSceneFade::FadeToBlack(md::Image* blackScreen) { fade(blackScreen, 0, 1, kFadeSeconds); }
void CutSceneFade::FadeFromBlack(md::Image* blackScreen) { fade(blackScreen, 1, 0, kFadeSeconds); }

void CutSceneFade::onEnable() { startRoutine("Activate", Activate()); }

md::Routine CutSceneFade::Activate() {
    FadeToBlack(gameObject().get<md::Image>());
    co_await md::seconds(1);  // the image is about half dark: the switch is hidden enough
    setAll(ObjectToactivate, true);
    setAll(ObjectToDeactivate, false);
    FadeFromBlack(gameObject().get<md::Image>());  // jumps to full black, then clears
    if (Win) GameManager::Level_Complete = true;
    co_await md::seconds(kFadeSeconds);
    gameObject().setActive(false);
}

void Dialogues_Panel::FadeToBlack(md::Image* blackScreen) { fade(blackScreen, 0, 1, kFadeSeconds); }
void Dialogues_Panel::FadeFromBlack(md::Image* blackScreen) { fade(blackScreen, 1, 0, kFadeSeconds); }

void Dialogues_Panel::onEnable() { startRoutine("FadeToBlack_Wait", FadeToBlack_Wait()); }

md::Routine Dialogues_Panel::FadeToBlack_Wait() {
    FadeToBlack(gameObject().get<md::Image>());
    co_await md::seconds(kFadeSeconds);
    // The black image stays up behind the panel; the panel's own buttons take it from here.
    if (_Instruction) _Instruction->setActive(true);
}

void Fade_Call::onEnable() { startRoutine("callFade", callFade()); }

md::Routine Fade_Call::callFade() {
    // The fade image belongs to the level's HUD; a scene without a level manager has no fade.
    if (!GameManager::GM) {
        log().warning("Fade_Call on " + gameObject().path() + ": no level manager to fade through");
        co_return;
    }
    GameManager::GM->FadeToBlack();
    co_await md::seconds(2);  // the level manager's fade takes 2 s: the screen is now black
    GameManager* gm = GameManager::GM.get();
    if (!gm) co_return;
    if (DeactivatePlayerCar && gm->PlayerCar) gm->PlayerCar->setActive(false);
    fadeEvent.fire();
    gm->FadeFromBlack();
}

}  // namespace game
