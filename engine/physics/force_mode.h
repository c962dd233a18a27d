#pragma once
// How a force given to a rigid body is applied.
#include <utility>

#include "engine/registry/enum_traits.h"

namespace md {

enum class ForceMode {
    Force,           // newtons, spread over the physics step (mass matters)
    Acceleration,    // metres per second squared, over the step (mass does not matter)
    Impulse,         // newton-seconds, at once: the velocity changes by impulse / mass
    VelocityChange,  // metres per second, at once, whatever the mass
};

template <>
struct EnumTraits<ForceMode> {
    static constexpr const char* typeName = "ForceMode";
    static constexpr std::pair<const char*, ForceMode> values[] = {{"Force", ForceMode::Force},
                                                                   {"Acceleration", ForceMode::Acceleration},
                                                                   {"Impulse", ForceMode::Impulse},
                                                                   {"VelocityChange", ForceMode::VelocityChange}};
};

}  // namespace md
