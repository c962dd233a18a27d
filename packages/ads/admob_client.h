#pragma once
// Stand-in for the first ad network's client: interstitials, one shared rewarded video, and
// banner views. Every request the client receives is kept, so the extras the game puts on them
// can be checked. The rewarded video's events reach their handlers through the network's thread
// (network_thread.h), on the main loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "packages/ads/network_thread.h"
#include "packages/ads/simulated_ad.h"

namespace pkg {

// An ad request with its extra key/value pairs.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& addExtra(std::string key, std::string value);
    bool hasExtra(std::string_view key) const;
    std::string extra(std::string_view key) const;  // "" when absent
};

enum class AdKind { Interstitial, RewardedVideo, Banner };

// How a network reports each show it starts: the kind and the game's placement label.
using ShowReport = std::function<void(AdKind, const std::string& placement)>;

// What the client was asked to load, in order.
struct ReceivedRequest {
    AdKind kind;
    std::string adUnit;
    AdRequest request;
};

class AdmobClient;

class InterstitialAd {
public:
    InterstitialAd(AdmobClient& client, std::string adUnit);
    void load(const AdRequest& request);
    bool isLoaded() const { return ad_.ready(); }
    void show(const std::string& placement = {});
    const std::string& adUnit() const { return adUnit_; }
    int shows() const { return shows_; }
    SimulatedAd& ad() { return ad_; }
    void step(float seconds) { ad_.step(seconds); }

private:
    AdmobClient& client_;
    std::string adUnit_;
    SimulatedAd ad_;
    int shows_ = 0;
};

enum class BannerSize { Banner, MediumRectangle };  // 320 x 50, 300 x 250
enum class BannerPosition { Top, BottomRight };

class BannerView {
public:
    BannerView(AdmobClient& client, std::string adUnit, BannerSize size, BannerPosition position);
    // Loads a fresh ad into the view.
    void load(const AdRequest& request);
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    // Takes the view off the screen for good.
    void destroy() { visible_ = false; }
    bool visible() const { return visible_; }
    int loads() const { return loads_; }
    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    const std::string& adUnit() const { return adUnit_; }

private:
    AdmobClient& client_;
    std::string adUnit_;
    BannerSize size_;
    BannerPosition position_;
    bool visible_ = false;
    int loads_ = 0;
};

// The client's one rewarded-video object. Handlers subscribe to its seven events.
class RewardedVideoAd {
public:
    struct Reward {
        std::string type;
        double amount = 0;
    };
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;
        std::function<void(const Reward&)> rewarded;
        std::function<void()> closed;
        std::function<void()> leftApplication;
    };

    RewardedVideoAd(AdmobClient& client, AdSimulation& simulation);
    // Returns a number to unsubscribe with.
    int subscribe(Handlers handlers);
    void unsubscribe(int id);
    size_t subscriberCount() const { return subscribers_.size(); }

    void load(const AdRequest& request, const std::string& adUnit);
    bool isLoaded() const { return ad_.ready(); }
    void show(const std::string& placement = {});
    SimulatedAd& ad() { return ad_; }
    // What a watched video grants.
    Reward reward{"coins", 10};
    void step(float seconds) { ad_.step(seconds); }

private:
    template <class F>
    void each(F&& f);

    AdmobClient& client_;
    SimulatedAd ad_;
    std::vector<std::pair<int, Handlers>> subscribers_;
    int nextId_ = 1;
};

class AdmobClient {
public:
    AdmobClient();
    ~AdmobClient();
    AdmobClient(const AdmobClient&) = delete;
    AdmobClient& operator=(const AdmobClient&) = delete;

    void initialize(std::string appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnit);
    std::shared_ptr<BannerView> createBanner(std::string adUnit, BannerSize size, BannerPosition position);
    RewardedVideoAd& rewardedVideo() { return *rewarded_; }

    AdSimulation& simulation() { return simulation_; }
    const std::vector<ReceivedRequest>& requests() const { return requests_; }
    // Banner views created so far that are still on screen (shown and not hidden or destroyed),
    // including views the game has let go of.
    int visibleBanners() const;
    int interstitialShows() const { return interstitialShows_; }
    int rewardedShows() const { return rewardedShows_; }

    // Advances every live ad; their events fire from here.
    void step(float seconds);

    void record(AdKind kind, const std::string& adUnit, const AdRequest& request);
    void countShow(AdKind kind, const std::string& placement);

    // The ad showing full screen now, if any, and its kind.
    SimulatedAd* showingAd(AdKind& kind);
    // Banner views on screen now.
    std::vector<const BannerView*> bannersOnScreen() const;

    NetworkThread& thread() { return thread_; }
    AdChaos chaos;
    ShowReport reportShow;

private:
    AdSimulation simulation_;
    NetworkThread thread_;
    bool initialized_ = false;
    std::string appId_;
    // An interstitial on screen stays there until it closes, even when the game drops it.
    std::vector<std::shared_ptr<InterstitialAd>> interstitials_;
    // A banner view stays on screen until hidden, even when the game drops it; the client keeps it.
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::unique_ptr<RewardedVideoAd> rewarded_;
    std::vector<ReceivedRequest> requests_;
    int interstitialShows_ = 0;
    int rewardedShows_ = 0;
};

}  // namespace pkg
