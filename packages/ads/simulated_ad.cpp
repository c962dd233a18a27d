#include "packages/ads/simulated_ad.h"

namespace pkg {

bool AdSimulation::takeLoadFailure() {
    if (failLoads) return true;
    if (failNextLoads > 0) {
        --failNextLoads;
        return true;
    }
    return false;
}

void SimulatedAd::load() {
    ++loadRequests_;
    if (state_ == State::Showing) {
        reloadAfterShow_ = true;
        return;
    }
    state_ = State::Loading;
    remaining_ = simulation_.loadSeconds;
}

bool SimulatedAd::show() {
    if (state_ != State::Ready) return false;
    state_ = State::Showing;
    remaining_ = simulation_.showSeconds;
    if (listener.opened) listener.opened();
    return true;
}

void SimulatedAd::step(float seconds) {
    if (state_ != State::Loading && state_ != State::Showing) return;
    remaining_ -= seconds;
    if (remaining_ > 0) return;
    if (state_ == State::Loading) {
        finishLoad();
        return;
    }
    state_ = State::Empty;
    if (listener.closed) listener.closed();
    if (reloadAfterShow_) {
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
