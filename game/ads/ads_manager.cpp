/*
 * Picks the network for an ad request and passes the request on to it. The placement number
 * selects a row of adPlaceholdersList, the row's rotation index selects a network, and a switch
 * calls that network's show method. showOrFallBack handles a network with nothing ready: it asks
 * for a reload and tries another network, while adfail keeps the attempts from going round in
 * circles. Initialize records the consent, then fetches and starts the ad clients. Instance,
 * userConsent and uniqueUserId are shared by the whole class and outlive a scene.
 */
#include "game/ads/ads_manager.h"

#include "game/ads/ad_placeholder_codec.h"
#include "game/ads/ad_settings.h"
#include "game/common/first_instance.h"
#include "game/common/settings_keys.h"
#include "packages/ads/ad_networks.h"

namespace game {
namespace {

// How long one shortage of ads keeps every network from falling back again, in game time.
constexpr float kFallBackSeconds = 0.5f;

// A scene-set position outside the rotation counts as its start.
int normalised(int index, size_t length) { return index < 0 || index >= static_cast<int>(length) ? 0 : index; }

// The next position of a rotation of `length` entries.
int advance(int index, size_t length) { return normalised(normalised(index, length) + 1, length); }

}  // namespace

md::Handle<AdsManager> AdsManager::Instance;
bool AdsManager::userConsent;
std::string AdsManager::uniqueUserId;

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// Puts the static members back to their starting values; they would otherwise carry over into
// another engine in the same process.
void AdsManager::resetClassWide() { md::resetToStart(Instance, userConsent, uniqueUserId); }

void AdsManager::awake() {
    // The first ad manager stays the instance for the whole run; a later copy goes at once, so
    // its scene values never take effect. The networks' identifiers and keys are project
    // settings, not scene values, so that they stay out of scene files and state dumps.
    if (!keepFirstInstance(Instance, this, *this)) return;
    fillIdsFromProject();
}

void AdsManager::fillIdsFromProject() {
    AdSettings ids = AdSettings::of(engine());
    // The warning does not stop the copy: well-formed values are still used, and a wrong one
    // arrives as an empty string.
    if (!ids.problem.empty()) log().warning(ids.problem);
    AdmobAppId = ids.admobAppId;
    AdmobInterstitialId = ids.admobInterstitialId;
    AdmobBannerId = ids.admobBannerId;
    AdmobBigBannerId = ids.admobBigBannerId;
    AdmobRewardedVideoId = ids.admobRewardedVideoId;
    ZorvatAdsId = ids.zorvatAdsId;
    IronSourceappKey = ids.ironSourceAppKey;
    AppLovin_SDK_KEY = ids.appLovinSdkKey;
    consentExtraKey_ = ids.consentExtraKey;
    consentExtraValue_ = ids.consentExtraValue;
    uniqueUserId = ids.uniqueUserId;
}

// The stored number reads opposite to its name: 0 lets ads through, and any other value holds them
// back.
bool AdsManager::adsSuppressed() const { return settings().getInt(keys::kShowAds, keys::kShowAdsDefault) != 0; }

std::string AdsManager::placementName(int sceneIndex) {
    // A number outside the enum comes back as digits, so -1 gives "-1"; SelectionScene is taken as
    // the last placement.
    if (sceneIndex < 0 || sceneIndex > static_cast<int>(AdScene::SelectionScene)) return std::to_string(sceneIndex);
    return md::Codec<AdScene>::write(static_cast<AdScene>(sceneIndex)).get<std::string>();
}

// Gives null for a number outside the table, which callers must test. The pointer leads into the
// vector and holds only until the list is resized.
AdsManager::AdPlaceholder* AdsManager::placement(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(adPlaceholdersList.size())) return nullptr;
    return &adPlaceholdersList[static_cast<size_t>(sceneIndex)];
}

// Example with two networks and the index at 0: this request asks entry 0 and leaves 1, the next
// asks entry 1 and wraps to 0.
void AdsManager::ShowInterstitial(int sceneIndex) {
    AdPlaceholder* p = placement(sceneIndex);
    if (adsSuppressed() || !p || p->interstitialAds.empty()) return;
    // Stored back so that a scene's out-of-range index is mended before use: 7 in a list of two
    // becomes 0.
    p->interstitialAdCallIndex = normalised(p->interstitialAdCallIndex, p->interstitialAds.size());
    CallInterstitialAd(sceneIndex, false);
    // The rotation moves on whether or not an ad was shown.
    p->interstitialAdCallIndex = advance(p->interstitialAdCallIndex, p->interstitialAds.size());
}

bool AdsManager::ShowRewardedVideo(int sceneIndex) {
    // Not gated by "ShowAds": a video the player asks for is shown.
    AdPlaceholder* p = placement(sceneIndex);
    if (!p || p->rewardedAds.empty()) return false;
    p->rewardedAdCallIndex = normalised(p->rewardedAdCallIndex, p->rewardedAds.size());
    // Kept before the rotation moves, so the answer is about the network just asked or its
    // fall-back.
    bool shown = CallRewardedAd(sceneIndex, false);
    p->rewardedAdCallIndex = advance(p->rewardedAdCallIndex, p->rewardedAds.size());
    return shown;
}

void AdsManager::CallInterstitialAd(int sceneIndex, bool isFailCall) {
    AdPlaceholder* p = placement(sceneIndex);
    if (!p) return;
    // A fail call uses the row's single fall-back network and leaves the rotation where it is.
    if (isFailCall) return InterstitialCallByEnumIndex(p->interstitialFailAd, sceneIndex);
    if (p->interstitialAds.empty()) return;
    auto at = static_cast<size_t>(normalised(p->interstitialAdCallIndex, p->interstitialAds.size()));
    InterstitialCallByEnumIndex(p->interstitialAds[at], sceneIndex);
}

void AdsManager::InterstitialCallByEnumIndex(InterstitialAdNetwork adIndex, int sceneIndex) {
    switch (adIndex) {
        case InterstitialAdNetwork::Admob: return ShowAdmobInterstitial(sceneIndex);
        case InterstitialAdNetwork::Zorvat: return ShowZorvatAd(sceneIndex);
        case InterstitialAdNetwork::Applovin: return ShowApplovinAd(sceneIndex);
        // A row may name None on purpose; the request then ends without an ad or a fall-back.
        case InterstitialAdNetwork::None: return;
    }
}

// The rewarded twin of CallInterstitialAd; the result tells the caller whether a video was shown,
// and false covers a missing row or an empty list too.
bool AdsManager::CallRewardedAd(int sceneIndex, bool isFailCall) {
    AdPlaceholder* p = placement(sceneIndex);
    if (!p) return false;
    if (isFailCall) return RewardedCallByEnumIndex(p->rewardedFailAd, sceneIndex);
    if (p->rewardedAds.empty()) return false;
    auto at = static_cast<size_t>(normalised(p->rewardedAdCallIndex, p->rewardedAds.size()));
    return RewardedCallByEnumIndex(p->rewardedAds[at], sceneIndex);
}

bool AdsManager::RewardedCallByEnumIndex(RewardedAdNetwork adIndex, int sceneIndex) {
    switch (adIndex) {
        case RewardedAdNetwork::Zorvat: return ShowAdRewardedZorvat(sceneIndex);
        case RewardedAdNetwork::Admob: return ShowRewardedAdmob(sceneIndex);
        // The third network serves no rewarded videos.
        case RewardedAdNetwork::Applovin:
        case RewardedAdNetwork::None: return false;
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

void AdsManager::BannerCallByEnumIndex(BannerAdNetwork adIndex) {
    // None, the only other name in the table, shows no banner.
    if (adIndex == BannerAdNetwork::Admob) ShowAdmobBanner();
}

void AdsManager::BigBannerCallByEnumIndex(BigBannerAdNetwork adIndex) {
    if (adIndex == BigBannerAdNetwork::Admob) ShowAdmobBigBanner();
}

void AdsManager::ShowBanner(int sceneIndex) {
    AdPlaceholder* p = placement(sceneIndex);
    // Banners have no rotation: the row names one network, and the "ShowAds" gate applies as for
    // interstitials.
    if (adsSuppressed() || !p) return;
    BannerCallByEnumIndex(p->bannerAd);
}

void AdsManager::ShowBigBanner(int sceneIndex) {
    AdPlaceholder* p = placement(sceneIndex);
    if (adsSuppressed() || !p) return;
    BigBannerCallByEnumIndex(p->bigBannerAd);
}

// Hiding takes no placement and skips the gate, so a banner already up can be removed after ads
// are switched off.
void AdsManager::HideBanner() { HideAdmobBanner(); }
void AdsManager::HideBigBanner() { HideAdmobBigBanner(); }

// Reopens falling back once the wait is over; a successful show may have done so earlier.
md::Routine AdsManager::waitToCallFail() {
    co_await md::seconds(kFallBackSeconds);
    adfail = false;
}

void AdsManager::beginFallBack(const std::function<void()>& reload) {
    // Set before the fall-back network is tried: if that one is not ready either, it finds the
    // flag up and gives up instead of falling back in turn.
    adfail = true;
    startRoutine("waitToCallFail", waitToCallFail());
    reload();
}

// Returns whether an ad was shown. Example: the first network is not ready, so adfail goes up, its
// reload is asked for and fallBack runs. If the second network comes through here ready, it shows,
// lowers adfail and the result is true. If it is not ready, the result is false, and its own
// reload is not asked for.
bool AdsManager::showOrFallBack(bool ready, const std::function<void()>& show, const std::function<void()>& reload,
                                const std::function<bool()>& fallBack) {
    if (ready) {
        show();
        adfail = false;
        return true;
    }
    // During a shortage a network that is not ready is refused at once, but a ready one still
    // shows, as it is tested first.
    if (adfail) return false;
    beginFallBack(reload);
    return fallBack();
}

void AdsManager::Initialize(bool usercon) {
    // Recorded before the check for ad clients, so the answer is kept even in an engine that has
    // none.
    userConsent = usercon;
    const char* answer = usercon ? "True" : "False";
    log().info(std::string("FromAds") + answer);
    networks_ = pkg::adNetworksOf(engine());
    if (!networks_) return;  // an engine without ad clients shows nothing
    networks_->start();
    InitializeZorvatAd();
    InitializeAdmob();
    // Consent is handed over before ApplovinInit, so the network has the answer when it starts.
    networks_->applovin().setUserConsent(answer);
    ApplovinInit();
    startRoutine("LoadIronSouce", LoadIronSouce(5));
}

void AdsManager::RequestInterstitial(md::Engine& engine, AdScene placement, std::string_view logLine) {
    // Static, so callers need not hold a manager. Both tests come before the log line, which is
    // therefore written only when the request is passed on.
    if (!Instance || engine.settings().getInt(keys::kShowAds, keys::kShowAdsDefault) == 1) return;
    engine.log().info(logLine);
    Instance->ShowInterstitial(static_cast<int>(placement));
}

std::vector<std::pair<std::string, std::string>> AdsManager::placementTableProblems() const {
    // A row's place is its placement number: a short or shuffled table sends requests to the
    // wrong screen's networks without a word.
    const auto& names = md::EnumTraits<AdScene>::values;
    // Taken from the enum's name table, so a new placement there raises the number of rows asked
    // for.
    constexpr size_t kRows = std::size(md::EnumTraits<AdScene>::values);
    std::vector<std::pair<std::string, std::string>> out;
    if (adPlaceholdersList.size() != kRows) {
        std::string order;
        for (auto& [name, value] : names) order += (order.empty() ? "" : ", ") + std::string(name);
        out.emplace_back("adPlaceholdersList", "has " + std::to_string(adPlaceholdersList.size()) + " rows; it needs " +
                                                   std::to_string(kRows) +
                                                   ", one per placement in this order: " + order);
    }
    // A wrong row count does not end the check: the rows that both sides have are still compared.
    // With ten rows, the count is reported and rows 0 to 8 are tested.
    for (size_t i = 0; i < adPlaceholdersList.size() && i < kRows; ++i) {
        const AdScene given = adPlaceholdersList[i].adScene;
        if (given == names[i].second) continue;
        // Stays "?" when the row's value has no name in the table.
        std::string givenName = "?";
        for (auto& [name, value] : names)
            if (value == given) givenName = name;
        // Swapping the Loading1 and Loading2 rows gives two problems: row 1 is for Loading1, not
        // Loading2, and row 2 is for Loading2, not Loading1.
        out.emplace_back("adPlaceholdersList[" + std::to_string(i) + "].adScene",
                         "row " + std::to_string(i) + " is for " + names[i].first + ", not " + givenName);
    }
    return out;
}

// The networks' identifiers and keys are left out on purpose: a member listed here could reach
// scene files or state dumps.
void AdsManager::reflect(md::Reflector<AdsManager>& r) {
    r.shipCheck<&AdsManager::placementTableProblems>();
    r.field<&AdsManager::adPlaceholdersList>("adPlaceholdersList")
        .state<&AdsManager::adfail>("adfail")
        .op<&AdsManager::ShowInterstitial>("ShowInterstitial")
        .op<&AdsManager::ShowRewardedVideo>("ShowRewardedVideo")
        .op<&AdsManager::ShowBanner>("ShowBanner")
        .op<&AdsManager::HideBanner>("HideBanner")
        .op<&AdsManager::ShowBigBanner>("ShowBigBanner")
        .op<&AdsManager::HideBigBanner>("HideBigBanner")
        .op<&AdsManager::Initialize>("Initialize")
        .op<&AdsManager::ShowApplovinAd>("ShowApplovinAd")
        .op<&AdsManager::RewardedAdCompletedCallback>("RewardedAdCompletedCallback")
        .op<&AdsManager::waitToCallFail>("waitToCallFail")
        .classWide(&AdsManager::resetClassWide);
}

}  // namespace game
