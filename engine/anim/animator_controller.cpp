/*
 * Answers lookups on a loaded controller: whether a condition holds for a parameter's value, and
 * at which index a named state or parameter sits. Searches are linear and case-sensitive, and give
 * the first match or -1.
 */
#include "engine/anim/animator_controller.h"

namespace md {

const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::Float: return "float";
        case ParamType::Int: return "int";
        case ParamType::Bool: return "bool";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

bool AnimCondition::holds(double v) const {
    switch (op) {
        case ConditionOp::Greater: return v > value;
        case ConditionOp::Less: return v < value;
        // Compares exactly, without tolerance: 0.5 does not equal 0.5001.
        case ConditionOp::Equals: return v == value;
        case ConditionOp::NotEqual: return v != value;
        // Testing a trigger leaves it set; this function changes nothing.
        case ConditionOp::IsTrue:
        case ConditionOp::TriggerSet: return v != 0;
        case ConditionOp::IsFalse: return v == 0;
    }
    return false;
}

int AnimLayer::stateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

}  // namespace md
