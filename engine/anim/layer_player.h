#pragma once
// One layer of an animator at run time: the state it is in, the time it has spent there, the
// events of the clip that this step passed, and the move to the next state.
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_parameters.h"

namespace md {

// An event that a step passed; fired by the animator once the step is done.
struct DueEvent {
    const AnimClip* clip = nullptr;
    const AnimEvent* event = nullptr;
};

class LayerPlayer {
public:
    LayerPlayer(const AnimatorController& controller, const AnimLayer& layer);

    // Starts `state` at `normalizedTime` (0: its clip's start).
    void enter(int state, double normalizedTime = 0);
    // Moves the state's time on by `dt` seconds of animator time (the state's own speed applies)
    // and collects the events passed on the way; then takes the first transition allowed: the
    // any-state ones first, then the state's own, each in file order.
    void step(double dt, AnimatorParameters& params, std::vector<DueEvent>& due);

    const AnimLayer& layer() const { return *layer_; }
    int stateIndex() const { return state_; }
    const AnimState& state() const { return layer_->states[static_cast<size_t>(state_)]; }
    // The state's clip, or nullptr for an empty state.
    const AnimClip* clip() const;
    double time() const { return time_; }
    // Time in the state over its clip's length: 1 at the end of the first play, 2.5 halfway
    // through a loop's third round. A state without a clip (or with a still pose) counts as done.
    double normalizedTime() const;
    // Counts state entries, so a caller can tell that something played another state meanwhile.
    unsigned entries() const { return entries_; }

private:
    void collectEvents(const AnimClip& clip, double from, double to, std::vector<DueEvent>& due) const;
    bool allowed(const AnimTransition& t, const AnimatorParameters& params) const;
    void takeTransition(AnimatorParameters& params);

    const AnimatorController* controller_;
    const AnimLayer* layer_;
    int state_ = 0;
    double time_ = 0;
    bool fresh_ = true;  // nothing has moved since the state began: events at its start are due
    unsigned entries_ = 0;
};

}  // namespace md
