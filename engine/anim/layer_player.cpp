#include "engine/anim/layer_player.h"

#include <algorithm>
#include <cmath>

namespace md {
namespace {

// State times are sums of frame times: a moment counts as reached when within this of it, as
// the engine's waits do.
constexpr double kTolerance = 1e-6;
// A frame far longer than a looping clip fires each event at most this many times.
constexpr long kMaxLoopsPerStep = 64;

}  // namespace

LayerPlayer::LayerPlayer(const AnimatorController& controller, const AnimLayer& layer)
    : controller_(&controller), layer_(&layer) {
    enter(layer.defaultState);
}

void LayerPlayer::enter(int state, double normalizedTime) {
    state_ = state;
    const AnimClip* c = clip();
    time_ = c ? std::max(0.0, normalizedTime) * c->length : 0;
    fresh_ = true;
    ++entries_;
}

const AnimClip* LayerPlayer::clip() const {
    int index = state().clip;
    return index < 0 ? nullptr : &controller_->clips[static_cast<size_t>(index)];
}

double LayerPlayer::normalizedTime() const {
    const AnimClip* c = clip();
    return c && c->length > 0 ? time_ / c->length : 1.0;
}

void LayerPlayer::step(double dt, AnimatorParameters& params, std::vector<DueEvent>& due) {
    double move = dt * state().speed;
    if (move > 0) {
        double from = time_;
        time_ += move;
        if (const AnimClip* c = clip()) collectEvents(*c, from, time_, due);
        fresh_ = false;
    }
    takeTransition(params);
}

void LayerPlayer::collectEvents(const AnimClip& clip, double from, double to, std::vector<DueEvent>& due) const {
    if (clip.events.empty()) return;
    // The window is (from, to], or [from, to] while the state is fresh, each end widened by the
    // tolerance the same way, so an event lands in exactly one step.
    auto inWindow = [&](double t) {
        bool afterStart = fresh_ ? t >= from - kTolerance : t > from + kTolerance;
        return afterStart && t <= to + kTolerance;
    };
    const double length = clip.length;
    if (!clip.loop || length <= 0) {
        for (const AnimEvent& e : clip.events)
            if (inWindow(e.time)) due.push_back({&clip, &e});
        return;
    }
    long first = std::max(0L, static_cast<long>(std::floor((from - kTolerance) / length)));
    long last = static_cast<long>(std::floor((to + kTolerance) / length));
    last = std::min(last, first + kMaxLoopsPerStep);
    for (long round = first; round <= last; ++round)
        for (const AnimEvent& e : clip.events)
            if (inWindow(e.time + static_cast<double>(round) * length)) due.push_back({&clip, &e});
}

bool LayerPlayer::allowed(const AnimTransition& t, const AnimatorParameters& params) const {
    if (t.target < 0) return false;
    if (t.exitTime && normalizedTime() + kTolerance < *t.exitTime) return false;
    for (const AnimCondition& c : t.conditions)
        if (!c.holds(params.value(c.parameter))) return false;
    return true;
}

void LayerPlayer::takeTransition(AnimatorParameters& params) {
    // An any-state transition never restarts the state the layer is already in: with a bool
    // condition it would restart it every frame.
    for (const AnimTransition& t : layer_->anyState)
        if (t.target != state_ && allowed(t, params)) {
            params.consumeTriggers(t);
            enter(t.target);
            return;
        }
    for (const AnimTransition& t : state().transitions)
        if (allowed(t, params)) {
            params.consumeTriggers(t);
            enter(t.target);
            return;
        }
}

}  // namespace md
