/*
 * Opens an exit request by freezing time and closes it by putting the earlier time scale back.
 * While exitcall is set, further presses are ignored; the interstitial and the event follow from a
 * routine one frame later.
 */
#include "game/flow/exit.h"

#include "game/ads/ads_manager.h"
#include "game/common/analytics.h"
#include "game/common/first_instance.h"

namespace game {

md::Handle<md::GameObject> exit::instanc;

// The flag keeps a surplus copy from answering the back key as well.
void exit::start() { duplicate_ = !keepFirstInstance(instanc, &gameObject(), *this); }

void exit::update() {
    if (duplicate_) return;
    // The platform's escape key is the system back button on phones.
    if (input().keyDown(md::Key::Escape) && !exitcall) Exit();
}

void exit::Exit() {
    if (exitcall) return;
    exitcall = true;
    // Must be read before the freeze; the guard above stops a second call from overwriting it with
    // the frozen 0.
    timeScaleBeforeRequest_ = time().timeScale();
    time().setTimeScale(0);
    closepanel = false;
    startRoutine("ExitAd", ExitAd());
}

md::Routine exit::ExitAd() {
    co_await md::seconds(0);  // the next frame, also while the game is frozen
    log().info("ExitAd");
    AdsManager::RequestInterstitial(engine(), AdsManager::AdScene::AppExit, "Exit adssss");
    LogAnalyticsEvent(engine(), "MainMenuEvents", "ButtonClicked", "Exit");
}

void exit::exitclose() {
    // A second close would put the saved scale back over whatever has been set since.
    if (closepanel) return;
    exitcall = false;
    closepanel = true;
    time().setTimeScale(timeScaleBeforeRequest_);
}

void exit::Quit() { platform().requestQuit(); }

void exit::reflect(md::Reflector<exit>& r) {
    r.field<&exit::ExitPanel>("ExitPanel")
        .state<&exit::exitcall>("exitcall")
        .state<&exit::closepanel>("closepanel")
        .op<&exit::Exit>("Exit")
        .op<&exit::exitclose>("exitclose")
        .op<&exit::Quit>("Quit")
        .classWide(&exit::resetClassWide);
}

}  // namespace game
