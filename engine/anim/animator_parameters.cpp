/*
 * Fills one animator's values from its controller's declarations, one per parameter and at the
 * same index, and sets back to 0 the triggers a fired transition tests.
 */
#include "engine/anim/animator_parameters.h"

namespace md {

void AnimatorParameters::reset(const AnimatorController* controller) {
    controller_ = controller;
    values_.clear();
    if (!controller) return;
    for (const AnimParameter& p : controller->parameters)
        values_.push_back(p.type == ParamType::Trigger ? 0 : p.defaultValue);
}

void AnimatorParameters::consumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions)
        if (c.op == ConditionOp::TriggerSet) set(c.parameter, 0);
}

}  // namespace md
