/*
 * Turns presses of an on-screen button into holds on the shared CrossInput service. A press stores
 * the source id and axis name for the later release, so changing axisName in between cannot strand
 * the hold.
 */
#include "packages/crossinput/axis_touch_button.h"

#include <nlohmann/json.hpp>

namespace pkg {

void AxisTouchButton::onPressed() {
    CrossInput& input = CrossInput::of(engine());
    if (!source_) source_ = input.newSource();
    heldAxis_ = axisName;
    input.holdAxis(heldAxis_, source_, axisValue);
}

void AxisTouchButton::onReleased() {
    if (source_) CrossInput::of(engine()).releaseAxis(heldAxis_, source_);
}

void AxisTouchButton::returnToNeutral() { CrossInput::of(engine()).returnToNeutral(axisName); }

void AxisTouchButton::onDestroy() {
    // Looks the service up without of(), which would throw if it is absent.
    if (CrossInput* input = engine().subsystem<CrossInput>(); input && source_) input->releaseAxis(heldAxis_, source_);
}

void AxisTouchButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["pressed"] = isPressed();
    if (CrossInput* input = engine().subsystem<CrossInput>()) out["axis"] = input->axis(axisName);
}

}  // namespace pkg
