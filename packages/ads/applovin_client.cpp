/*
 * Turns the callbacks of one simulated ad into text events and queues them for the game. The
 * constructor ties the ad's listeners to `emit`, which posts to `thread_`; a later `deliver` there
 * hands the text to `receiver_`. `initializeSdk` has to run with a key already set, otherwise
 * preloads and shows do nothing.
 */
#include "packages/ads/applovin_client.h"

namespace pkg {

ApplovinClient::ApplovinClient() : ad_(simulation_) {
    ad_.listener.loaded = [this] { emit("LOADED"); };
    ad_.listener.failedToLoad = [this](const std::string&) { emit("LOADFAILED"); };
    ad_.listener.opened = [this] {
        emit("DISPLAYEDINTER");
        emit("VIDEOBEGAN");
    };
    ad_.listener.closed = [this](bool) {
        emit("VIDEOSTOPPED");
        emit("HIDDENINTER");
    };
}

void ApplovinClient::initializeSdk() {
    ++initializeCalls_;
    initialized_ = hasSdkKey();
}

void ApplovinClient::preloadInterstitial() {
    if (initialized_) ad_.load();
}

void ApplovinClient::showInterstitial(const std::string& placement) {
    if (!hasPreloadedInterstitial()) return;
    ++shows_;
    ad_.show(placement);
    if (reportShow) reportShow(AdKind::Interstitial, placement);
}

void ApplovinClient::receiveNativeEvent(std::string event) { emit(std::move(event)); }

// Events wait for the main loop to collect them, as they would coming from the network's own thread.
void ApplovinClient::emit(std::string event) {
    // The receiver is looked up when the event is delivered, so one set after the post still gets
    // it, and without one the event is dropped.
    thread_.post([this, event = std::move(event)] {
        if (receiver_) receiver_(event);
    });
}

void ApplovinClient::step(float seconds) { ad_.step(seconds); }

}  // namespace pkg
