#pragma once
// The parameter values of one animator, in the order its controller declares them. Every value
// is kept as a double: floats and whole numbers exactly, bools and triggers as 0 or 1.
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace md {

class AnimatorParameters {
public:
    // Back to the controller's defaults (every trigger unset).
    void reset(const AnimatorController* controller);

    int find(std::string_view name) const { return controller_ ? controller_->parameterIndex(name) : -1; }
    size_t size() const { return values_.size(); }
    const AnimParameter& declaration(int i) const { return controller_->parameters[static_cast<size_t>(i)]; }
    double value(int i) const { return values_[static_cast<size_t>(i)]; }
    void set(int i, double v) { values_[static_cast<size_t>(i)] = v; }

    // A transition that fires uses up the triggers its conditions test.
    void consumeTriggers(const AnimTransition& t);

private:
    const AnimatorController* controller_ = nullptr;
    std::vector<double> values_;
};

}  // namespace md
