#pragma once
// A clip of an animation controller: curves that key the placement (and the active flag) of the
// animator's object or of objects below it over time, and events that call an operation by name at
// chosen moments. Values between two keys are linear; before the first key and after the last,
// the end key's value holds.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/vec.h"

namespace md {

enum class AnimProperty { Position, Euler, Scale, Active };

const char* animPropertyName(AnimProperty p);

struct AnimCurve {
    std::string path;  // below the animator's object ("Rotor/Blade"); "" is the object itself
    AnimProperty property = AnimProperty::Position;
    std::vector<double> times;  // not decreasing
    std::vector<Vec3> values;   // for Active, x is 0 or 1
    std::string place;          // its JSON path in the controller file, for messages

    // Linear between keys (position, euler angles component by component, scale).
    Vec3 sample(double t) const;
    // The value of the last key at or before t (the first key's before it).
    bool sampleFlag(double t) const;
};

struct AnimEvent {
    double time = 0;
    std::string op;
    nlohmann::json arg;  // null: the operation takes no argument
    std::string place;   // its JSON path in the controller file, for messages
};

struct AnimClip {
    std::string name;
    double length = 0;  // seconds; 0 for a still pose
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // by time

    // Where in the clip a state that has played it for `stateTime` seconds is.
    double localTime(double stateTime) const;
};

}  // namespace md
