/*
 * Mirrors what the ad networks show into the scene's UI objects once per frame. The one live
 * screen asks for the full-screen ads and banners in lateUpdate, writes them to the text fields of
 * the state dump, then switches the card and the banner objects. It keeps no ad between frames:
 * the card and the close button both fetch the list again and take its first entry. Every UI link
 * is optional and is skipped when unset.
 */
#include "packages/ads/ad_screen.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "packages/ads/ad_networks.h"

namespace pkg {
namespace {

const char* kindTitle(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::RewardedVideo: return "RewardedVideo";
        case AdKind::Banner: return "Banner";
    }
    return "";
}

// Rounds up so a countdown does not reach 0 early: 2.3 gives 3. The small subtraction absorbs
// float error, so 3.00005 still gives 3 and not 4.
std::string wholeSeconds(float s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-4f))); }

std::string describeShow(const AdOnScreen& a) {
    const std::string& placement = a.ad->placement();
    return std::string(kindTitle(a.kind)) + " for " + (placement.empty() ? "no placement" : placement);
}

}  // namespace

md::Handle<AdScreen> AdScreen::live_;

void AdScreen::resetClassWide() { live_.reset(); }

void AdScreen::awake() {
    // One screen for the run: the copy that comes with a later load of the menu stays dark.
    if (!live_) live_ = this;
    // This runs for every copy, live or not, so a copy that never updates does not leave its card
    // or banners showing.
    if (fullScreen) fullScreen->setActive(false);
    if (banner) banner->setActive(false);
    if (bigBanner) bigBanner->setActive(false);
}

bool AdScreen::isTheScreen() const { return live_.get() == this; }

void AdScreen::lateUpdate() {
    if (!isTheScreen()) return;
    AdNetworks* networks = adNetworksOf(engine());
    std::vector<AdOnScreen> shown = networks ? networks->onScreen() : std::vector<AdOnScreen>{};
    // Cleared on each pass, because the loop below only writes networks that have an ad; without
    // this, the text of a closed ad would remain.
    admobShowing.clear();
    zorvatShowing.clear();
    applovinShowing.clear();
    for (const AdOnScreen& a : shown) {
        std::string& field = std::string_view(a.network) == "Admob"    ? admobShowing
                             : std::string_view(a.network) == "Zorvat" ? zorvatShowing
                                                                       : applovinShowing;
        field = describeShow(a);
    }
    // The pointer refers to an entry of the local list, so showCard may use it only during the
    // call.
    showCard(shown.empty() ? nullptr : &shown.front());
    showBanners();
}

void AdScreen::showCard(const AdOnScreen* top) {
    if (fullScreen) fullScreen->setActive(top != nullptr);
    if (!top) return;
    bool rewarded = top->kind == AdKind::RewardedVideo;
    if (title)
        title->setText(std::string(top->network) + (rewarded ? " rewarded video" : " interstitial") + "\nfor " +
                       (top->ad->placement().empty() ? "no placement" : top->ad->placement()));
    // An interstitial has two phases. With 1.2 s until closable and 3.2 s left it reads "You can
    // close this ad in 2 s" and the button is hidden; once the wait is 0 it counts down to closing
    // by itself and the button appears. A rewarded video counts down to its reward throughout,
    // though its skip button follows the same wait.
    float untilClosable = top->ad->secondsUntilClosable();
    if (countdown) {
        if (rewarded) countdown->setText("Reward in " + wholeSeconds(top->ad->secondsLeft()) + " s");
        else if (untilClosable > 0)
            countdown->setText("You can close this ad in " + wholeSeconds(untilClosable) + " s");
        else countdown->setText("Closes by itself in " + wholeSeconds(top->ad->secondsLeft()) + " s");
    }
    if (closeButton) closeButton->setActive(untilClosable <= 0);
    if (closeLabel) closeLabel->setText(rewarded ? "SKIP (NO REWARD)" : "CLOSE");
}

void AdScreen::showBanners() {
    AdNetworks* networks = adNetworksOf(engine());
    bool small = false;
    bool big = false;
    // The conditional picks which flag to set, so several views of one size still switch on a
    // single object. Any size other than Banner counts as big.
    if (networks)
        for (const BannerView* b : networks->bannersOnScreen()) (b->size() == BannerSize::Banner ? small : big) = true;
    if (banner) banner->setActive(small);
    if (bigBanner) bigBanner->setActive(big);
    bannersShowing = small && big ? "Banner, BigBanner" : small ? "Banner" : big ? "BigBanner" : "";
}

// Acts on the first ad in network order, the same choice the card makes, so the button closes the
// ad the player sees. With nothing showing it does nothing.
void AdScreen::Close() {
    AdNetworks* networks = adNetworksOf(engine());
    if (!networks) return;
    std::vector<AdOnScreen> shown = networks->onScreen();
    if (!shown.empty()) shown.front().ad->close();
}

// The fields are links that content fills in; the states are results that lateUpdate rewrites, so
// a value set on them from outside lasts only until the next pass.
void AdScreen::reflect(md::Reflector<AdScreen>& r) {
    r.field<&AdScreen::fullScreen>("fullScreen")
        .field<&AdScreen::title>("title")
        .field<&AdScreen::countdown>("countdown")
        .field<&AdScreen::closeButton>("closeButton")
        .field<&AdScreen::closeLabel>("closeLabel")
        .field<&AdScreen::banner>("banner")
        .field<&AdScreen::bigBanner>("bigBanner")
        .state<&AdScreen::admobShowing>("admobShowing")
        .state<&AdScreen::zorvatShowing>("zorvatShowing")
        .state<&AdScreen::applovinShowing>("applovinShowing")
        .state<&AdScreen::bannersShowing>("bannersShowing")
        .op<&AdScreen::Close>("Close")
        .classWide(&AdScreen::resetClassWide);
}

}  // namespace pkg
