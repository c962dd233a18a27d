#pragma once
// The value tween: turns an object to a target angle about one of its own axes over a duration of
// scaled time, with an easing curve. Called from scripts, with nothing to place in the scene:
//
//   pkg::ValueTween::rotateTo(gameObject(), pkg::Axis::Y, 90, 5, pkg::Ease::Linear);
//
// The angle is the object's local Euler angle on that axis (degrees), and it turns the short way
// from where it is (at most half a turn). Tweens on different axes of one object run together,
// each driving its own angle; a new tween on the same object and axis replaces the running one,
// starting from where the object is. A zero or negative duration sets the angle at once. The
// tweens stand still while the time scale is 0 or the object is inactive, and end with the object.
#include "engine/core/game_object.h"
#include "packages/valuetween/ease.h"

namespace pkg {

enum class Axis { X, Y, Z };

const char* axisName(Axis axis);

class ValueTween {
public:
    static void rotateTo(md::GameObject& object, Axis axis, float degrees, float seconds, Ease ease = Ease::Linear);
    static bool isTweening(const md::GameObject& object);
    static bool isTweening(const md::GameObject& object, Axis axis);
    // Stops the object's tweens where they are.
    static void cancel(md::GameObject& object);
};

}  // namespace pkg
