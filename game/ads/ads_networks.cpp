// The network-specific routines of the ad manager: starting each network's client, what counts
// as ready, how an ad is shown and how the network prepares the next one, and the clients' events.
#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/common/settings_keys.h"
#include "packages/ads/ad_networks.h"

namespace game {
namespace {

constexpr const char* kZorvatRewardedSlot = "rewardedVideo";
constexpr const char* kRewardText = "Reward Given";

// A reward amount as the networks report it: "10", "2.5".
std::string amountText(double amount) {
    // Default stream formatting keeps six significant digits and drops trailing zeros: 10.0 is
    // written "10", and 1234567 becomes "1.23457e+06".
    std::ostringstream out;
    out << amount;
    return out.str();
}

// Empty fields are kept, so "a||b" gives three fields and an empty text gives one empty field; the
// result is never an empty list.
std::vector<std::string> splitFields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        auto at = text.find(separator, from);
        fields.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

// The whole field must be a number: for "2.5x" the parse stops before the end and the answer is
// false, although `out` already holds 2.5. Use `out` only after true.
bool parseAmount(const std::string& field, double& out) {
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end && !field.empty();
}

}  // namespace

// ----- First network: interstitial, rewarded video, banners.

void AdsManager::InitializeAdmob() {
    // Needs `networks_` set. The client is initialised with the app id before anything is
    // requested from it.
    pkg::AdmobClient& client = networks_->admob();
    client.initialize(AdmobAppId);
    RequestInterstitial();
    RequestBanner();
    RequestBigBanner();
    // Must come before the next two calls, which both dereference this pointer. Subscribing before
    // the load lets the handlers see the events of the first load too.
    rewardBasedVideo = &client.rewardedVideo();
    RewardedEvents();
    RequestRewardBasedVideo();
}

pkg::AdRequest AdsManager::createAdRequest() const {
    pkg::AdRequest request;
    // With consent, the request carries the project's extra only if its key is set; without
    // consent it carries the "npa" mark instead, never both. The flag is read anew for each
    // request.
    if (userConsent) {
        if (!consentExtraKey_.empty()) request.addExtra(consentExtraKey_, consentExtraValue_);
    } else {
        request.addExtra("npa", "1");  // non-personalised ads
    }
    return request;
}

void AdsManager::RequestInterstitial() {
    // Each request makes a new interstitial object and drops this manager's hold on the previous
    // one, so this also serves as the reload step after an ad was not ready.
    interstitial = networks_->admob().createInterstitial(AdmobInterstitialId);
    interstitial->load(createAdRequest());
}

void AdsManager::RequestBanner() {
    // A replaced view would stay on screen with no way left to hide it.
    if (admobBanner) admobBanner->destroy();
    // The view is only created here. Its ad is loaded by `ShowAdmobBanner`, each time the banner
    // is shown.
    admobBanner = networks_->admob().createBanner(AdmobBannerId, pkg::BannerSize::Banner, pkg::BannerPosition::Top);
}

void AdsManager::RequestBigBanner() {
    if (admobBigBanner) admobBigBanner->destroy();
    admobBigBanner = networks_->admob().createBanner(AdmobBigBannerId, pkg::BannerSize::MediumRectangle,
                                                     pkg::BannerPosition::BottomRight);
}

void AdsManager::RewardedEvents() {
    // The video object is the client's one shared object: subscribing at every start-up would run
    // each handler (and grant each reward) once per start-up.
    if (subscribedVideo_ == rewardBasedVideo) return;
    // The handlers keep a handle instead of `this` and look it up at every event, so an event that
    // comes after the manager is gone does nothing.
    md::Handle<AdsManager> self(this);
    auto forward = [self](auto handler) {
        return [self, handler](auto&&... args) {
            if (AdsManager* m = self.get()) (m->*handler)(args...);
        };
    };
    pkg::RewardedVideoAd::Handlers h;
    h.loaded = forward(&AdsManager::HandleRewardBasedVideoLoaded);
    h.failedToLoad = forward(&AdsManager::HandleRewardBasedVideoFailedToLoad);
    h.opening = forward(&AdsManager::HandleRewardBasedVideoOpened);
    h.started = forward(&AdsManager::HandleRewardBasedVideoStarted);
    // Written out because the event delivers one reward object while the handler takes type and
    // amount separately.
    h.rewarded = [self](const pkg::RewardedVideoAd::Reward& r) {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoRewarded(r.type, r.amount);
    };
    h.closed = forward(&AdsManager::HandleRewardBasedVideoClosed);
    h.leftApplication = forward(&AdsManager::HandleRewardBasedVideoLeftApplication);
    rewardedSubscription_ = rewardBasedVideo->subscribe(std::move(h));
    // Remembered so that the check at the top returns early the next time the same video object
    // comes up.
    subscribedVideo_ = rewardBasedVideo;
}

void AdsManager::RequestRewardBasedVideo() {
    // The consent extras are not applied to rewarded videos.
    rewardBasedVideo->load(pkg::AdRequest{}, AdmobRewardedVideoId);
}

void AdsManager::ShowAdmobInterstitial(int sceneIndex) {
    if (adsSuppressed()) return;
    // Readiness is worked out here, before the call. The fall-back asks for the placement's fail
    // network (`true`) and returns false only to fit the shared signature; nobody reads the result
    // for an interstitial.
    showOrFallBack(
        interstitial && interstitial->isLoaded(), [this, sceneIndex] { interstitial->show(placementName(sceneIndex)); },
        [this] {
            if (networks_) RequestInterstitial();
        },
        [this, sceneIndex] {
            CallInterstitialAd(sceneIndex, true);
            return false;
        });
}

bool AdsManager::ShowRewardedAdmob(int sceneIndex) {
    // There is no `adsSuppressed` check here, unlike in the interstitial and banner routines: a
    // rewarded video can still be shown while those are suppressed. The result of the fall-back
    // becomes the result of this call.
    return showOrFallBack(
        rewardBasedVideo && rewardBasedVideo->isLoaded(),
        [this, sceneIndex] {
            // Set before `show`, so that a reward reported while `show` is still running is
            // already owed.
            owedRewardAdmob_ = true;
            rewardBasedVideo->show(placementName(sceneIndex));
        },
        [this] {
            if (rewardBasedVideo) RequestRewardBasedVideo();
        },
        [this, sceneIndex] { return CallRewardedAd(sceneIndex, true); });
}

void AdsManager::ShowAdmobBanner() {
    if (adsSuppressed() || !admobBanner) return;
    // A fresh ad is loaded at each showing, with a request that follows the consent as it stands
    // now.
    admobBanner->load(createAdRequest());
    admobBanner->show();
}

void AdsManager::HideAdmobBanner() {
    if (admobBanner) admobBanner->hide();
}

void AdsManager::ShowAdmobBigBanner() {
    if (adsSuppressed() || !admobBigBanner) return;
    admobBigBanner->load(createAdRequest());
    admobBigBanner->show();
}

void AdsManager::HideAdmobBigBanner() {
    if (admobBigBanner) admobBigBanner->hide();
}

void AdsManager::HandleRewardBasedVideoLoaded() { log().info("HandleRewardBasedVideoLoaded event received"); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { log().info("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { log().info("HandleRewardBasedVideoStarted event received"); }

// Returns the old flag and clears it in one step. If a network reports the same video twice, the
// first call gets true and grants the reward, the second gets false.
bool AdsManager::takeOwed(bool& owed) { return std::exchange(owed, false); }

void AdsManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    // Only the grant depends on the flag; the event is logged either way. The closed handler
    // leaves the flag alone, so a reward that arrives after the close still counts.
    if (takeOwed(owedRewardAdmob_)) RewardedAdCompletedCallback();
    log().info("HandleRewardBasedVideoRewarded event received for " + amountText(amount) + " " + type);
}

void AdsManager::HandleRewardBasedVideoClosed() { log().info("HandleRewardBasedVideoClosed event received"); }

void AdsManager::HandleRewardBasedVideoLeftApplication() {
    log().info("HandleRewardBasedVideoLeftApplication event received");
}

// ----- Second network: interstitial and rewarded video from named slots.

void AdsManager::InitializeZorvatAd() {
    pkg::ZorvatClient& client = networks_->zorvat();
    // Also runs as the reload step of both routines below, so it must be harmless to repeat: once
    // the client is initialised, it does nothing.
    if (!client.isInitialized()) client.initialize(ZorvatAdsId, false);
}

void AdsManager::ShowZorvatAd(int sceneIndex) {
    if (adsSuppressed()) return;
    showOrFallBack(
        networks_ && networks_->zorvat().isReady(),
        [this, sceneIndex] {
            pkg::ShowOptions options;
            options.placement = placementName(sceneIndex);
            networks_->zorvat().show(pkg::ZorvatClient::kDefaultSlot, std::move(options));
        },
        [this] {
            if (networks_) InitializeZorvatAd();
        },
        [this, sceneIndex] {
            CallInterstitialAd(sceneIndex, true);
            return false;
        });
}

bool AdsManager::ShowAdRewardedZorvat(int sceneIndex) {
    log().info("rewardedvideo");
    md::Handle<AdsManager> self(this);
    pkg::ShowOptions options;
    options.resultCallback = [self](pkg::ShowResult result) {
        if (AdsManager* m = self.get()) m->AdCallbackhanler(result);
    };
    options.placement = placementName(sceneIndex);
    // The show step captures `options` by reference and moves from it, so it may run at most once
    // and only before this function returns. The result callback inside holds a handle, since it
    // comes later.
    return showOrFallBack(
        networks_ && networks_->zorvat().isReady(kZorvatRewardedSlot),
        [this, &options] {
            // Marked before `show` for the same reason as in the first network; `AdCallbackhanler`
            // takes it back.
            owedRewardZorvat_ = true;
            networks_->zorvat().show(kZorvatRewardedSlot, std::move(options));
        },
        [this] {
            if (networks_) InitializeZorvatAd();
        },
        [this, sceneIndex] { return CallRewardedAd(sceneIndex, true); });
}

void AdsManager::AdCallbackhanler(pkg::ShowResult result) {
    // Only a video watched to the end takes the owed reward; a failed or skipped one is just
    // logged.
    switch (result) {
        case pkg::ShowResult::Failed: return log().info("Ad failed");
        case pkg::ShowResult::Skipped: return log().info("Ad Skipped");
        case pkg::ShowResult::Finished:
            if (takeOwed(owedRewardZorvat_)) RewardedAdCompletedCallback();
            return log().info("Ad Finished. Rewarding player...");
    }
}

void AdsManager::RewardedAdCompletedCallback() {
    // Changes a scene object: the ad clients call back on the main loop only.
    log().info(kRewardText);
    // A scene without this object, or with one that has no text component, gets the log line
    // alone.
    if (md::GameObject* debugText = engine().find("DebugText"))
        if (auto* text = debugText->get<md::Text>()) text->setText(kRewardText);
}

// ----- Third network: a preloaded interstitial, events as text.

void AdsManager::ApplovinInit() {
    pkg::ApplovinClient& client = networks_->applovin();
    // The order matters: the key is set before the SDK starts, and the event receiver before the
    // first preload, so that events of that preload are received.
    client.setSdkKey(AppLovin_SDK_KEY);
    client.initializeSdk();
    md::Handle<AdsManager> self(this);
    client.setEventReceiver([self](const std::string& ev) {
        if (AdsManager* m = self.get()) m->onAppLovinEventReceived(ev);
    });
    client.preloadInterstitial();
    log().info("ApplovinInit");
}

void AdsManager::ShowApplovinAd(int sceneIndex) {
    if (adsSuppressed()) return;
    log().info("ShowInter_Applovin_Bhair");
    // Null until the networks have been started. This is then treated like an ad that is not
    // ready, and the request falls back.
    pkg::ApplovinClient* client = networks_ ? &networks_->applovin() : nullptr;
    if (client && client->hasPreloadedInterstitial()) {
        log().info("ShowInter_Applovin");
        client->showInterstitial(placementName(sceneIndex));
        // The next interstitial is prepared at once, because the one just shown is used up.
        // Clearing `adfail` lets the next request fall back again without waiting for the mark to
        // expire.
        client->preloadInterstitial();
        adfail = false;
        return;
    }
    // Ends a chain of fall-backs. If the first network has nothing ready and falls back to this
    // one, which has nothing either, the request stops here instead of passing between networks
    // without end.
    if (adfail) return;
    beginFallBack([client] {
        if (client) client->preloadInterstitial();
    });
    CallInterstitialAd(sceneIndex, true);
    log().info("Fail_Applovin");
}

void AdsManager::onAppLovinEventReceived(const std::string& ev) {
    log().info(ev);
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") log().info("Inter_ApplovinShow");
    if (ev.find("REWARD") == std::string::npos) return;
    // "REWARDAPPROVEDINFO|10|Coins" splits into three fields and is logged as "Rewarded 10 Coins".
    // Further fields are ignored, and this path only logs: it does not reach
    // `RewardedAdCompletedCallback`.
    std::vector<std::string> fields = splitFields(ev, '|');
    double amount = 0;
    // A reward event without a readable amount and a currency is only logged as it came.
    if (fields.size() < 3 || fields[0] != "REWARDAPPROVEDINFO" || !parseAmount(fields[1], amount)) return;
    log().info("Rewarded " + amountText(amount) + " " + fields[2]);
}

// ----- Fourth network: only an idle start-up.

md::Routine AdsManager::LoadIronSouce(int tme) { co_await md::realSeconds(static_cast<float>(tme)); }

}  // namespace game
