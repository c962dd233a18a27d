/*
 * Owns the three network clients, creates them on start, keeps their configuration and drives
 * their clocks every frame. Configuration and start may come in either order: the settings are
 * stored at once and copied into the clients as soon as both exist. Before the start, the
 * per-frame step and the on-screen queries do nothing or return empty lists, while asking for a
 * client aborts.
 */
#include "packages/ads/ad_networks.h"

#include <cstdlib>

#include "engine/log/log.h"

namespace pkg {

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "an interstitial";
        case AdKind::RewardedVideo: return "a rewarded video";
        case AdKind::Banner: return "a banner";
    }
    return "an ad";
}

// A second call changes nothing, so clients and their ads survive it. The show reporters capture
// this object, which owns the clients and so outlives them. The configuration goes in last because
// applyConfig returns early while there are no clients.
void AdNetworks::start() {
    if (clients_) return;
    clients_ = std::make_unique<Clients>();
    auto reporter = [this](const char* network) {
        return [this, network](AdKind kind, const std::string& placement) {
            if (log_)
                log_->info(std::string(network) + " shows " + adKindName(kind) + " for " +
                           (placement.empty() ? "no placement" : placement));
        };
    };
    clients_->admob.reportShow = reporter("Admob");
    clients_->zorvat.reportShow = reporter("Zorvat");
    clients_->applovin.reportShow = reporter("Applovin");
    applyConfig();
}

namespace {
template <class T>
T& requireStarted(T* client) {
    // Asking a client before the networks start is a programming error, not a content one.
    if (!client) std::abort();
    return *client;
}
}  // namespace

AdmobClient& AdNetworks::admob() { return requireStarted(clients_ ? &clients_->admob : nullptr); }
ZorvatClient& AdNetworks::zorvat() { return requireStarted(clients_ ? &clients_->zorvat : nullptr); }
ApplovinClient& AdNetworks::applovin() { return requireStarted(clients_ ? &clients_->applovin : nullptr); }

// The stored copy must be set first, since applyConfig reads config_ and not the argument.
void AdNetworks::configure(const AdNetworksConfig& config) {
    config_ = config;
    configured_ = true;
    applyConfig();
}

void AdNetworks::applyConfig() {
    if (!clients_) return;
    // The chaos switch can only turn endless loads on: with it set, all three networks get
    // loadsNeverFinish even if their own value is false; with it clear, each keeps its own.
    auto apply = [this](AdSimulation& into, const AdSimulation& from) {
        into = from;
        into.loadsNeverFinish = from.loadsNeverFinish || config_.chaos.loadsNeverFinish;
    };
    apply(clients_->admob.simulation(), config_.admob);
    apply(clients_->zorvat.simulation(), config_.zorvat);
    apply(clients_->applovin.simulation(), config_.applovin);
    clients_->admob.chaos = config_.chaos;
    clients_->zorvat.chaos = config_.chaos;
    for (NetworkThread* t : {&clients_->admob.thread(), &clients_->zorvat.thread(), &clients_->applovin.thread()})
        t->setChaos(config_.chaos);
}

// The order is fixed as Admob, Zorvat, Applovin, and AdScreen relies on it by treating the first
// entry as the top ad. Each network adds at most one entry. The ad pointers are borrowed from the
// clients, so callers should fetch the list anew and not keep it.
std::vector<AdOnScreen> AdNetworks::onScreen() {
    std::vector<AdOnScreen> all;
    if (!clients_) return all;
    AdKind kind = AdKind::Interstitial;
    if (SimulatedAd* ad = clients_->admob.showingAd(kind)) all.push_back({"Admob", kind, ad});
    if (SimulatedAd* ad = clients_->zorvat.showingAd(kind)) all.push_back({"Zorvat", kind, ad});
    if (SimulatedAd* ad = clients_->applovin.showingAd()) all.push_back({"Applovin", AdKind::Interstitial, ad});
    return all;
}

std::vector<const BannerView*> AdNetworks::bannersOnScreen() const {
    return clients_ ? clients_->admob.bannersOnScreen() : std::vector<const BannerView*>{};
}

void AdNetworks::animate(float /*dt*/, float unscaledDt) {
    if (!clients_) return;
    Clients& c = *clients_;
    // Each clock step runs on its network's thread, the three at once; the main loop waits for
    // them, then collects what the networks sent.
    c.admob.thread().begin([&c, unscaledDt] { c.admob.step(unscaledDt); });
    c.zorvat.thread().begin([&c, unscaledDt] { c.zorvat.step(unscaledDt); });
    c.applovin.thread().begin([&c, unscaledDt] { c.applovin.step(unscaledDt); });
    // All three steps must end before the first delivery: a handler run by deliver may call into a
    // client, which would otherwise still be changing on its own thread. Waiting here also keeps
    // the reference to the clients valid for the steps, and the fixed order below makes deliveries
    // independent of which thread finishes first.
    for (NetworkThread* t : {&c.admob.thread(), &c.zorvat.thread(), &c.applovin.thread()}) t->finish();
    c.admob.thread().deliver(unscaledDt);
    c.zorvat.thread().deliver(unscaledDt);
    c.applovin.thread().deliver(unscaledDt);
}

AdNetworks* adNetworksOf(md::Engine& engine) { return engine.subsystem<AdNetworks>(); }

}  // namespace pkg
