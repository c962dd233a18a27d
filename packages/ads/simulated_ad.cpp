/*
 * Moves an ad through Empty, Loading, Ready and Showing as `step` counts `remaining_` down. That
 * one timer serves both the load and the show, so its meaning depends on the state. Each change of
 * state is made before its listener is called, which lets a handler call `load` or `show` straight
 * away. The outcome of a load is decided when it completes, from the settings as they are then.
 */
#include "packages/ads/simulated_ad.h"

#include <algorithm>

namespace pkg {

bool AdSimulation::takeLoadFailure() {
    if (failLoads || fill == AdFill::Never) return true;
    // Counted down only when the settings above have not already failed the load.
    if (failNextLoads > 0) {
        --failNextLoads;
        return true;
    }
    if (fill != AdFill::Chance) return false;
    // The draws start again whenever the seed is set, so a run repeats its fills exactly.
    if (drawsSeed_ != seed) {
        draws_.setSeed(static_cast<uint64_t>(seed));
        drawsSeed_ = seed;
    }
    // With a `fillChance` of 0.7, a draw of 0.65 fills the load and one of 0.7 or more fails it.
    return draws_.value() >= fillChance;
}

void SimulatedAd::load() {
    ++loadRequests_;
    if (state_ == State::Showing) {
        // The running show keeps its timer; `endShow` picks the request up afterwards.
        reloadAfterShow_ = true;
        return;
    }
    state_ = State::Loading;
    remaining_ = simulation_.loadSeconds;
}

bool SimulatedAd::show(std::string placement) {
    if (state_ != State::Ready) return false;
    state_ = State::Showing;
    remaining_ = simulation_.showSeconds;
    shownFor_ = 0;
    placement_ = std::move(placement);
    if (listener.opened) listener.opened();
    return true;
}

float SimulatedAd::secondsUntilClosable() const {
    // With `closableAfter` at 1 and 0.4 s shown, 0.6 s are left; past the limit the result stays
    // at 0.
    return showing() ? std::max(0.0f, simulation_.closableAfter - shownFor_) : 0;
}

bool SimulatedAd::close() {
    if (!showing() || secondsUntilClosable() > 0) return false;
    endShow(false);
    return true;
}

void SimulatedAd::step(float seconds) {
    if (state_ != State::Loading && state_ != State::Showing) return;
    if (state_ == State::Loading && simulation_.loadsNeverFinish) return;
    remaining_ -= seconds;
    if (state_ == State::Showing) shownFor_ += seconds;
    if (remaining_ > 0) return;
    if (state_ == State::Loading) {
        finishLoad();
        return;
    }
    endShow(true);
}

void SimulatedAd::endShow(bool watchedToEnd) {
    state_ = State::Empty;
    remaining_ = 0;
    if (listener.closed) listener.closed(watchedToEnd);
    placement_.clear();
    // The closed handler may have called `load` itself, and then the state is no longer Empty and
    // that load keeps its timer.
    if (reloadAfterShow_ && state_ == State::Empty) {
        reloadAfterShow_ = false;
        state_ = State::Loading;
        remaining_ = simulation_.loadSeconds;
    }
}

void SimulatedAd::finishLoad() {
    if (simulation_.takeLoadFailure()) {
        state_ = State::Empty;
        if (listener.failedToLoad) listener.failedToLoad(simulation_.failMessage);
        return;
    }
    state_ = State::Ready;
    if (listener.loaded) listener.loaded();
}

}  // namespace pkg
