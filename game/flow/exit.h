#pragma once
// The exit prompt: the back key (or the main menu's exit button) freezes the game, asks for the
// exit interstitial and logs the event; the prompt's buttons close the request or quit. One live
// instance for the whole run; a copy in a later scene removes itself at its first frame.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class exit : public md::Behaviour {
public:
    static md::Handle<md::GameObject> instanc;

    bool exitcall = false;
    bool closepanel = false;
    md::Handle<md::GameObject> ExitPanel;

    void start() override;
    void update() override;
    void Exit();
    void exitclose();
    void Quit();

    static void reflect(md::Reflector<exit>& r);
    static void resetClassWide() { instanc.reset(); }

private:
    md::Routine ExitAd();
    bool duplicate_ = false;
    // The time scale the request froze, put back when it closes: a request over the pause panel
    // must leave the game paused.
    float timeScaleBeforeRequest_ = 1;
};

}  // namespace game
