/*
 * Keeps a set of named ad slots loaded and reports how each show ended. `show` parks the caller's
 * options in the slot, and the ad's closed listener takes them out, reloads the ad and posts the
 * result to `thread_`. A show that cannot start is answered differently: its callback gets Failed
 * directly, inside the call to `show`.
 */
#include "packages/ads/zorvat_client.h"

namespace pkg {

void ZorvatClient::initialize(std::string gameId, bool testMode) {
    ++initializeCalls_;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initialized_ = true;
    // Slots come into being on first use, and this first load is what starts their cycle; the
    // listeners keep it going.
    for (const char* name : {kDefaultSlot, "rewardedVideo"}) slot(name).ad->load();
}

ZorvatClient::Slot& ZorvatClient::slot(std::string_view name) {
    auto it = slots_.find(name);
    if (it != slots_.end()) return it->second;
    Slot& s = slots_[std::string(name)];
    s.ad = std::make_unique<SimulatedAd>(simulation_);
    SimulatedAd* ad = s.ad.get();
    // The listener can keep this address because a `std::map` does not move its elements when
    // others are added.
    Slot* self = &s;
    // The client keeps its slots filled: a failed load is tried again, a closed ad replaced.
    ad->listener.failedToLoad = [ad](const std::string&) { ad->load(); };
    // A show closed before its end counts as skipped; the reward is the game's to give on a
    // finished one.
    ad->listener.closed = [this, ad, self](bool watchedToEnd) {
        // Taken out first, so the slot holds nothing from this show by the time the ad reloads.
        ShowOptions done = std::move(self->pending);
        self->pending = {};
        ad->load();
        // Under `missingReward` only a show watched to its end goes unanswered; one closed early
        // still reports Skipped.
        if (!done.resultCallback || (watchedToEnd && chaos.missingReward)) return;
        ShowResult result = watchedToEnd ? nextResult : ShowResult::Skipped;
        auto callback = std::move(done.resultCallback);
        thread_.post([callback, result] { callback(result); });
    };
    return s;
}

bool ZorvatClient::isReady(std::string_view name) const {
    auto it = slots_.find(name);
    return initialized_ && it != slots_.end() && it->second.ad->ready();
}

void ZorvatClient::show(std::string_view name, ShowOptions options) {
    // An unknown name counts as not ready and creates no slot.
    if (!isReady(name)) {
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    Slot& s = slot(name);
    // Copied before `options` is moved away, since both the ad and the show report need it.
    std::string placement = options.placement;
    s.pending = std::move(options);
    ++s.shows;
    s.ad->show(placement);
    if (reportShow) reportShow(name == kDefaultSlot ? AdKind::Interstitial : AdKind::RewardedVideo, placement);
}

SimulatedAd* ZorvatClient::showingAd(AdKind& kind) {
    for (auto& [name, s] : slots_)
        if (s.ad->showing()) {
            kind = name == kDefaultSlot ? AdKind::Interstitial : AdKind::RewardedVideo;
            return s.ad.get();
        }
    return nullptr;
}

int ZorvatClient::shows(std::string_view name) const {
    auto it = slots_.find(name);
    return it == slots_.end() ? 0 : it->second.shows;
}

void ZorvatClient::step(float seconds) {
    for (auto& [name, s] : slots_) s.ad->step(seconds);
}

}  // namespace pkg
