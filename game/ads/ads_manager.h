#pragma once
// The one ad manager every ad request reaches through `AdsManager::Instance`. A placement table
// (one record per `AdScene`, in that order) names for each screen the interstitial and rewarded
// networks to rotate through, the network to fall back on when the chosen one has nothing ready,
// and the banner networks. The networks start when the consent dialog calls `Initialize`; before
// that, and in a scene without an ad manager, nothing is shown and every guarded request is
// skipped. The network-specific routines (ads_networks.cpp) talk to the engine's ad clients.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class AdNetworks;
class InterstitialAd;
class BannerView;
class RewardedVideoAd;
struct AdRequest;
enum class ShowResult;
}  // namespace pkg

namespace game {

class AdsManager : public md::Behaviour {
public:
    // One record of the placement table; all set in the scene.
    struct AdPlaceholder {
        // The placement number every request carries.
        enum class AdScene {
            Mainmenu = 0,
            Loading1 = 1,
            Loading2 = 2,
            Pause = 3,
            Complete = 4,
            Fail = 5,
            Rewarded = 6,
            AppExit = 7,
            SelectionScene = 8,
        };
        enum class InterstitialAdNetwork { None = 0, Admob = 1, Zorvat = 2, Applovin = 3 };
        enum class RewardedAdNetwork { None = 0, Admob = 1, Zorvat = 2, Applovin = 3 };
        enum class BannerAdNetwork { None = 0, Admob = 1 };
        enum class BigBannerAdNetwork { None = 0, Admob = 1 };

        AdScene adScene = AdScene::Mainmenu;  // a label for the scene author only
        std::vector<InterstitialAdNetwork> interstitialAds;
        InterstitialAdNetwork interstitialFailAd = InterstitialAdNetwork::None;
        int interstitialAdCallIndex = 0;
        std::vector<RewardedAdNetwork> rewardedAds;
        RewardedAdNetwork rewardedFailAd = RewardedAdNetwork::None;
        int rewardedAdCallIndex = 0;
        BannerAdNetwork bannerAd = BannerAdNetwork::None;
        BigBannerAdNetwork bigBannerAd = BigBannerAdNetwork::None;
    };
    using AdScene = AdPlaceholder::AdScene;
    using InterstitialAdNetwork = AdPlaceholder::InterstitialAdNetwork;
    using RewardedAdNetwork = AdPlaceholder::RewardedAdNetwork;
    using BannerAdNetwork = AdPlaceholder::BannerAdNetwork;
    using BigBannerAdNetwork = AdPlaceholder::BigBannerAdNetwork;

    static md::Handle<AdsManager> Instance;
    static bool userConsent;          // the answer of the consent dialog, set by `Initialize`
    static std::string uniqueUserId;  // from the project's ad settings

    AdsManager();
    ~AdsManager() override;

    // Scene-set: the placement table, one record per `AdScene`, in that order.
    std::vector<AdPlaceholder> adPlaceholdersList;
    // From the "ads" settings of build.json when the manager wakes; never logged.
    std::string AdmobAppId;
    std::string AdmobInterstitialId;
    std::string AdmobBannerId;
    std::string AdmobBigBannerId;
    std::string AdmobRewardedVideoId;
    std::string ZorvatAdsId;
    std::string IronSourceappKey;  // not read: that network only idles at start-up
    std::string AppLovin_SDK_KEY;

    // A fall-back is in progress: some network had nothing ready less than 0.5 s of game time ago.
    bool adfail = false;

    void awake() override;

    virtual void ShowInterstitial(int sceneIndex);
    virtual bool ShowRewardedVideo(int sceneIndex);
    virtual void ShowBanner(int sceneIndex);
    virtual void HideBanner();
    virtual void ShowBigBanner(int sceneIndex);
    virtual void HideBigBanner();
    virtual void Initialize(bool usercon);

    // The callers' guard: with an ad manager and "ShowAds" not 1, writes `logLine` and asks for
    // the interstitial of `placement`; otherwise does nothing.
    static void RequestInterstitial(md::Engine& engine, AdScene placement, std::string_view logLine);

    // What the content checker finds wrong with the placement table: nine rows, each row's
    // `adScene` at its own position (a scene that breaks this still loads).
    std::vector<std::pair<std::string, std::string>> placementTableProblems() const;

    // Rotation and fall-back.
    void CallInterstitialAd(int sceneIndex, bool isFailCall);
    void InterstitialCallByEnumIndex(InterstitialAdNetwork adIndex, int sceneIndex);
    bool CallRewardedAd(int sceneIndex, bool isFailCall);
    bool RewardedCallByEnumIndex(RewardedAdNetwork adIndex, int sceneIndex);
    void BannerCallByEnumIndex(BannerAdNetwork adIndex);
    void BigBannerCallByEnumIndex(BigBannerAdNetwork adIndex);
    md::Routine waitToCallFail();

    // The networks' routines, each falling back within the placement `sceneIndex`.
    void ShowAdmobInterstitial(int sceneIndex);
    bool ShowRewardedAdmob(int sceneIndex);
    void ShowZorvatAd(int sceneIndex);
    bool ShowAdRewardedZorvat(int sceneIndex);
    void ShowApplovinAd(int sceneIndex);
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void ShowAdmobBigBanner();
    void HideAdmobBigBanner();

    // Handlers of the first network's rewarded video.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    void AdCallbackhanler(pkg::ShowResult result);
    void RewardedAdCompletedCallback();
    void onAppLovinEventReceived(const std::string& ev);

    // The placement's name ("Complete"), the label a network shows the ad under.
    static std::string placementName(int sceneIndex);
    // The row of the table for `sceneIndex`, or null outside the table.
    AdPlaceholder* placement(int sceneIndex);
    // The engine's ad clients once `Initialize` has started them; null before.
    pkg::AdNetworks* networks() const { return networks_; }

    static void reflect(md::Reflector<AdsManager>& r);
    static void resetClassWide();

private:
    // Network start-up and loading.
    void InitializeZorvatAd();
    void InitializeAdmob();
    void ApplovinInit();
    md::Routine LoadIronSouce(int tme);
    pkg::AdRequest createAdRequest() const;
    void RequestInterstitial();
    void RequestBanner();
    void RequestBigBanner();
    void RewardedEvents();
    void RequestRewardBasedVideo();

    // The pattern every network routine shares: show what is ready; else, unless a fall-back is
    // already in progress, mark one, let the network prepare a new ad and try `fallBack`.
    bool showOrFallBack(bool ready, const std::function<void()>& show, const std::function<void()>& reload,
                        const std::function<bool()>& fallBack);
    void beginFallBack(const std::function<void()>& reload);
    bool adsSuppressed() const;
    void fillIdsFromProject();
    static bool takeOwed(bool& owed);

    pkg::AdNetworks* networks_ = nullptr;
    std::shared_ptr<pkg::InterstitialAd> interstitial;
    std::shared_ptr<pkg::BannerView> admobBanner;
    std::shared_ptr<pkg::BannerView> admobBigBanner;
    pkg::RewardedVideoAd* rewardBasedVideo = nullptr;
    pkg::RewardedVideoAd* subscribedVideo_ = nullptr;  // handlers are subscribed once per video object
    int rewardedSubscription_ = 0;
    // A rewarded video was shown and not yet rewarded, per network (each shows one at a time): a
    // network that calls back twice for one video, or after its close, still grants one reward.
    bool owedRewardAdmob_ = false;
    bool owedRewardZorvat_ = false;
    std::string consentExtraKey_;
    std::string consentExtraValue_;
};

}  // namespace game
