#pragma once
// An animation controller as read from content/animations/<Name>.json: named parameters, clips,
// and layers of states with the transitions between them. Shared, read-only, by every animator
// that names it; the run-time state lives in each Animator.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace md {

enum class ParamType { Float, Int, Bool, Trigger };

const char* paramTypeName(ParamType t);

struct AnimParameter {
    std::string name;
    ParamType type = ParamType::Float;
    double defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionOp { Greater, Less, Equals, NotEqual, IsTrue, IsFalse, TriggerSet };

struct AnimCondition {
    int parameter = -1;
    ConditionOp op = ConditionOp::TriggerSet;
    double value = 0;

    bool holds(double parameterValue) const;
};

struct AnimTransition {
    int target = -1;                 // state index in the same layer
    std::optional<double> exitTime;  // normalized time of the state from which it may be taken
    std::vector<AnimCondition> conditions;
};

struct AnimState {
    std::string name;
    int clip = -1;  // -1: an empty state that keys nothing (a layer's "Null")
    double speed = 1;
    std::vector<AnimTransition> transitions;
};

struct AnimLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> anyState;  // checked first, from whatever state the layer is in

    int stateIndex(std::string_view stateName) const;
};

struct AnimatorController {
    std::string name;
    std::string file;
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;

    int parameterIndex(std::string_view parameterName) const;
};

}  // namespace md
