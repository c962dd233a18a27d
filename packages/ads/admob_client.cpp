/*
 * Simulates an ad client that hands out interstitials, banner views and one shared rewarded video,
 * and records each load request and counts each full-screen show. The client shares ownership of
 * interstitials and banners with the game, and drops one in step() once the game has let go and it
 * is off screen. Stepping advances the ads; the rewarded video turns its ad's events into calls
 * posted to the network's thread object, which reach the subscribers on delivery.
 */
#include "packages/ads/admob_client.h"

#include <algorithm>

namespace pkg {

AdRequest& AdRequest::addExtra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool AdRequest::hasExtra(std::string_view key) const {
    return std::any_of(extras.begin(), extras.end(), [&](const auto& e) { return e.first == key; });
}

// Keys may repeat, as addExtra always appends; the first match wins. An absent key and an empty
// value both give "", so use hasExtra to tell them apart.
std::string AdRequest::extra(std::string_view key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

InterstitialAd::InterstitialAd(AdmobClient& client, std::string adUnit)
    : client_(client), adUnit_(std::move(adUnit)), ad_(client.simulation()) {}

void InterstitialAd::load(const AdRequest& request) {
    client_.record(AdKind::Interstitial, adUnit_, request);
    ad_.load();
}

// A show that the simulated ad turns down is neither counted nor reported.
void InterstitialAd::show(const std::string& placement) {
    if (!ad_.show(placement)) return;
    ++shows_;
    client_.countShow(AdKind::Interstitial, placement);
}

BannerView::BannerView(AdmobClient& client, std::string adUnit, BannerSize size, BannerPosition position)
    : client_(client), adUnit_(std::move(adUnit)), size_(size), position_(position) {}

// Loading leaves visibility alone: a hidden view stays hidden and a shown one stays shown.
void BannerView::load(const AdRequest& request) {
    client_.record(AdKind::Banner, adUnit_, request);
    ++loads_;
}

RewardedVideoAd::RewardedVideoAd(AdmobClient& client, AdSimulation& simulation) : client_(client), ad_(simulation) {
    // The events start on the network's thread; the handlers run when the main loop collects them.
    auto send = [this](auto call) { client_.thread().post([this, call] { each(call); }); };
    // Any handler may be left empty; the conditional then does nothing. The listeners hold send by
    // value because they outlive this constructor, and they capture this, so the object must stay
    // at its address.
    ad_.listener.loaded = [send] { send([](Handlers& h) { return h.loaded ? h.loaded() : void(); }); };
    ad_.listener.failedToLoad = [send](const std::string& message) {
        send([message](Handlers& h) { return h.failedToLoad ? h.failedToLoad(message) : void(); });
    };
    // One opened event becomes two posts, opening first and then started.
    ad_.listener.opened = [send] {
        send([](Handlers& h) { return h.opening ? h.opening() : void(); });
        send([](Handlers& h) { return h.started ? h.started() : void(); });
    };
    // A video watched to its end grants the reward, then closes; one closed sooner only closes.
    ad_.listener.closed = [this, send](bool watchedToEnd) {
        // The reward is copied when the ad closes, so changing it before delivery does not alter
        // what is granted.
        Reward r = reward;
        auto rewarded = [r](Handlers& h) { return h.rewarded ? h.rewarded(r) : void(); };
        // A fully watched video posts rewarded, then closed. With rewardAfterClose the order is
        // closed, then rewarded; with missingReward only closed is posted, whatever
        // rewardAfterClose says.
        bool grant = watchedToEnd && !client_.chaos.missingReward;
        if (grant && !client_.chaos.rewardAfterClose) send(rewarded);
        send([](Handlers& h) { return h.closed ? h.closed() : void(); });
        if (grant && client_.chaos.rewardAfterClose) send(rewarded);
    };
}

template <class F>
void RewardedVideoAd::each(F&& f) {
    // A handler may unsubscribe; walk a copy.
    auto copy = subscribers_;
    // A handler that is unsubscribed during the walk still gets this event, and one added during
    // it starts with the next. The copy is made at delivery, so subscribers are those present
    // then, not when the event was posted.
    for (auto& [id, h] : copy) f(h);
}

// Numbers start at 1 and are not reused, so an old number cannot remove a later subscriber.
int RewardedVideoAd::subscribe(Handlers handlers) {
    subscribers_.emplace_back(nextId_, std::move(handlers));
    return nextId_++;
}

void RewardedVideoAd::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void RewardedVideoAd::load(const AdRequest& request, const std::string& adUnit) {
    client_.record(AdKind::RewardedVideo, adUnit, request);
    ad_.load();
}

void RewardedVideoAd::show(const std::string& placement) {
    if (ad_.show(placement)) client_.countShow(AdKind::RewardedVideo, placement);
}

// The rewarded video is built from this client and its simulation, so rewarded_ must stay declared
// after simulation_ and thread_; it is then also destroyed before them.
AdmobClient::AdmobClient() : rewarded_(std::make_unique<RewardedVideoAd>(*this, simulation_)) {}
AdmobClient::~AdmobClient() = default;

void AdmobClient::initialize(std::string appId) {
    appId_ = std::move(appId);
    initialized_ = true;
}

std::shared_ptr<InterstitialAd> AdmobClient::createInterstitial(std::string adUnit) {
    auto ad = std::make_shared<InterstitialAd>(*this, std::move(adUnit));
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<BannerView> AdmobClient::createBanner(std::string adUnit, BannerSize size, BannerPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(adUnit), size, position);
    banners_.push_back(view);
    return view;
}

int AdmobClient::visibleBanners() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [](auto& b) { return b->visible(); }));
}

void AdmobClient::step(float seconds) {
    // A use count of 1 means only the client still holds the ad. This must come before the copy
    // below, which adds a reference to each ad and would keep the count from ever being 1.
    std::erase_if(interstitials_, [](const auto& ad) { return ad.use_count() == 1 && !ad->ad().showing(); });
    // Views the game dropped and that are off screen are gone for good.
    std::erase_if(banners_, [](const auto& b) { return b.use_count() == 1 && !b->visible(); });
    // Walking a copy keeps the loop valid if interstitials_ changes meanwhile, and keeps each ad
    // alive until the loop ends.
    auto live = interstitials_;
    for (auto& ad : live) ad->step(seconds);
    rewarded_->step(seconds);
}

void AdmobClient::countShow(AdKind kind, const std::string& placement) {
    ++(kind == AdKind::RewardedVideo ? rewardedShows_ : interstitialShows_);
    if (reportShow) reportShow(kind, placement);
}

// The rewarded video takes precedence over any interstitial, and interstitials go in order of
// creation. When nothing is showing, kind is left as the caller set it.
SimulatedAd* AdmobClient::showingAd(AdKind& kind) {
    if (rewarded_->ad().showing()) {
        kind = AdKind::RewardedVideo;
        return &rewarded_->ad();
    }
    for (auto& ad : interstitials_)
        if (ad->ad().showing()) {
            kind = AdKind::Interstitial;
            return &ad->ad();
        }
    return nullptr;
}

std::vector<const BannerView*> AdmobClient::bannersOnScreen() const {
    std::vector<const BannerView*> on;
    for (auto& b : banners_)
        if (b->visible()) on.push_back(b.get());
    return on;
}

void AdmobClient::record(AdKind kind, const std::string& adUnit, const AdRequest& request) {
    requests_.push_back({kind, adUnit, request});
}

}  // namespace pkg
