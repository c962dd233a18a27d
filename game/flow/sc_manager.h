#pragma once
// The rate-us prompt: each request from a scene event counts towards showing it, by a rule kept
// in the stored settings so that it carries over between runs, until the player presses rate.
// Its closing waits are in real time, so it closes while the game is frozen. Also offers the
// exit prompt's quit. One live instance for the whole run; a copy in a later scene removes
// itself at its first frame.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Button;
}

namespace game {

class SC_Manager : public md::Behaviour {
public:
    static md::Handle<SC_Manager> SC_Instance;

    md::Handle<md::GameObject> RPU_Root;
    md::Handle<md::GameObject> RPU_Panel;
    md::Handle<md::Button> RPU_RateButton;
    md::Handle<md::Button> RPU_NotNowButton;
    bool ShowRateUs = true;
    int LevelsUnlocked = 1;
    int RPU_LevelsPlayed = 0;

    void start() override;

    void RateUsPanelEvent();
    void RPU_NotNow();
    void RPU_RateUS();
    void Rate();
    void EP_YesEvent();

    static void reflect(md::Reflector<SC_Manager>& r);
    static void resetClassWide() { SC_Instance.reset(); }

private:
    md::Routine RPU_NotNowWait();
    md::Routine RPU_RateUsWait();
    void readStoredState();
    void showPrompt();
    void beginClosing();
    void finishClosing();
};

}  // namespace game
