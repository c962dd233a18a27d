#pragma once
// Stand-in for the second ad network's client: named ad slots ("video" by default, and
// "rewardedVideo"), which it fills by itself once initialised and again after each show. How a
// show ended reaches the game's result handler through the network's thread, on the main loop.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "packages/ads/admob_client.h"
#include "packages/ads/network_thread.h"
#include "packages/ads/simulated_ad.h"

namespace pkg {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
    std::string placement;  // the game's label for where the ad shows
};

class ZorvatClient {
public:
    static constexpr const char* kDefaultSlot = "video";

    bool isInitialized() const { return initialized_; }
    void initialize(std::string gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int initializeCalls() const { return initializeCalls_; }

    bool isReady(std::string_view slot = kDefaultSlot) const;
    void show(std::string_view slot = kDefaultSlot, ShowOptions options = {});

    AdSimulation& simulation() { return simulation_; }
    // How the next shows that run to their end end.
    ShowResult nextResult = ShowResult::Finished;
    int shows(std::string_view slot) const;

    // The ad showing now, if any, and its kind (the default slot's are interstitials).
    SimulatedAd* showingAd(AdKind& kind);

    void step(float seconds);

    NetworkThread& thread() { return thread_; }
    AdChaos chaos;
    ShowReport reportShow;

private:
    struct Slot {
        std::unique_ptr<SimulatedAd> ad;
        ShowOptions pending;
        int shows = 0;
    };
    Slot& slot(std::string_view name);

    AdSimulation simulation_;
    NetworkThread thread_;
    bool initialized_ = false;
    bool testMode_ = false;
    int initializeCalls_ = 0;
    std::string gameId_;
    std::map<std::string, Slot, std::less<>> slots_;
};

}  // namespace pkg
