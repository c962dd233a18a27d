/*
 * Forwards each request to the RotateTweens component on the object, which holds all tween state.
 */
#include "packages/valuetween/value_tween.h"

#include "packages/valuetween/rotate_tweens.h"

namespace pkg {

const char* axisName(Axis axis) {
    switch (axis) {
        case Axis::X: return "x";
        case Axis::Y: return "y";
        case Axis::Z: return "z";
    }
    return "?";
}

void ValueTween::rotateTo(md::GameObject& object, Axis axis, float degrees, float seconds, Ease ease) {
    // The component stays on the object, disabled, after its tweens end, so later calls reuse it
    // and its start enables it again.
    RotateTweens* tweens = object.get<RotateTweens>();
    if (!tweens) tweens = &object.addComponent<RotateTweens>();
    tweens->start(axis, degrees, seconds, ease);
}

bool ValueTween::isTweening(const md::GameObject& object) {
    const RotateTweens* tweens = object.get<RotateTweens>();
    // An object that was never tweened has no component and counts as not tweening; asking does
    // not add one.
    return tweens && tweens->running();
}

bool ValueTween::isTweening(const md::GameObject& object, Axis axis) {
    const RotateTweens* tweens = object.get<RotateTweens>();
    return tweens && tweens->running(axis);
}

void ValueTween::cancel(md::GameObject& object) {
    if (RotateTweens* tweens = object.get<RotateTweens>()) tweens->cancel();
}

}  // namespace pkg
