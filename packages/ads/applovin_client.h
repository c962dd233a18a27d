#pragma once
// Stand-in for the third ad network's client: one preloaded interstitial for the default zone.
// Its events reach the game as text ("LOADED", "LOADFAILED", "DISPLAYEDINTER", "VIDEOBEGAN",
// "VIDEOSTOPPED", "HIDDENINTER", "REWARDAPPROVEDINFO|<amount>|<currency>"). The native side of a
// real client sends them from its own thread, so `receiveNativeEvent` may be called from any
// thread; every event is handed to the receiver on the main loop (network_thread.h).
#include <functional>
#include <string>

#include "packages/ads/admob_client.h"
#include "packages/ads/network_thread.h"
#include "packages/ads/simulated_ad.h"

namespace pkg {

class ApplovinClient {
public:
    using Receiver = std::function<void(const std::string&)>;

    ApplovinClient();

    void setSdkKey(std::string key) { sdkKey_ = std::move(key); }
    bool hasSdkKey() const { return !sdkKey_.empty(); }
    void initializeSdk();
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }
    void setUserConsent(std::string consent) { consent_ = std::move(consent); }
    const std::string& userConsent() const { return consent_; }

    void preloadInterstitial();
    bool hasPreloadedInterstitial() const { return initialized_ && ad_.ready(); }
    void showInterstitial(const std::string& placement = {});
    int shows() const { return shows_; }
    int preloads() const { return ad_.loadRequests(); }

    void setEventReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    // Any thread.
    void receiveNativeEvent(std::string event);

    AdSimulation& simulation() { return simulation_; }
    SimulatedAd* showingAd() { return ad_.showing() ? &ad_ : nullptr; }

    // Advances the ad.
    void step(float seconds);

    NetworkThread& thread() { return thread_; }
    ShowReport reportShow;

private:
    void emit(std::string event);

    AdSimulation simulation_;
    NetworkThread thread_;
    SimulatedAd ad_;
    std::string sdkKey_;
    std::string consent_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    int shows_ = 0;
    Receiver receiver_;
};

}  // namespace pkg
