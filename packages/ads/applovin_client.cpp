#include "packages/ads/applovin_client.h"

namespace pkg {

ApplovinClient::ApplovinClient() : ad_(simulation_) {
    ad_.listener.loaded = [this] { emit("LOADED"); };
    ad_.listener.failedToLoad = [this](const std::string&) { emit("LOADFAILED"); };
    ad_.listener.opened = [this] {
        emit("DISPLAYEDINTER");
        emit("VIDEOBEGAN");
    };
    ad_.listener.closed = [this] {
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

void ApplovinClient::showInterstitial() {
    if (!hasPreloadedInterstitial()) return;
    ++shows_;
    ad_.show();
}

void ApplovinClient::receiveNativeEvent(std::string event) { emit(std::move(event)); }

// Events wait for the next step, as they would coming from the network's own thread.
void ApplovinClient::emit(std::string event) {
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back(std::move(event));
}

void ApplovinClient::step(float seconds) {
    std::vector<std::string> arrived;
    {
        std::lock_guard lock(inboxMutex_);
        arrived.swap(inbox_);
    }
    for (auto& e : arrived)
        if (receiver_) receiver_(e);
    ad_.step(seconds);
}

}  // namespace pkg
