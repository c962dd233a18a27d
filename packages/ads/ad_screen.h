#pragma once
// What the simulated networks show, drawn in the window above the game and the HUD: a full-screen
// card naming the network, the kind and the placement, with a countdown and a close button that
// works once the countdown is over (a rewarded video's button skips it, without the reward); the
// banners at the screen's edges. The card covers the screen, so pointers under it go to the ad.
// The UI is content (the AdsManager template); this script only switches and writes it, and
// keeps what each network shows in fields the state dump lists. Headless runs keep the same
// objects and timings without drawing them.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace pkg {

class AdScreen : public md::Behaviour {
public:
    md::Handle<md::GameObject> fullScreen;  // the card and the shade behind it
    md::Handle<md::Text> title;
    md::Handle<md::Text> countdown;
    md::Handle<md::GameObject> closeButton;
    md::Handle<md::Text> closeLabel;
    md::Handle<md::GameObject> banner;     // 320 x 50, top centre
    md::Handle<md::GameObject> bigBanner;  // 300 x 250, bottom right

    // What each network shows now ("" for nothing), e.g. "Interstitial for Complete".
    std::string admobShowing;
    std::string zorvatShowing;
    std::string applovinShowing;
    std::string bannersShowing;  // "Banner", "BigBanner", "Banner, BigBanner" or ""

    void awake() override;
    void lateUpdate() override;

    // The close button: ends the ad on the card when its countdown is over.
    void Close();

    static void reflect(md::Reflector<AdScreen>& r);
    static void resetClassWide();

private:
    void showCard(const struct AdOnScreen* top);
    void showBanners();
    bool isTheScreen() const;

    static md::Handle<AdScreen> live_;
};

}  // namespace pkg
