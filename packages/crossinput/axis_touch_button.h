#pragma once
// An on-screen control that holds a virtual axis (cross_input.h) at `axisValue` while it is
// pressed and lets go of it when released: a pedal (axis "Accelerate", value 1), a steering
// arrow (axis "Horizontal", value -1 or 1). It is a button, so it also has the button's switch
// and its press, release and click events for other bindings.
// `returnToNeutral` drops every hold on its axis, also those left by controls of an earlier
// scene, so the axis reads neutral even while a finger still rests on the control.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/registry/registry.h"
#include "engine/ui/button.h"
#include "packages/crossinput/cross_input.h"

namespace pkg {

class AxisTouchButton : public md::Button {
public:
    std::string axisName = "Horizontal";
    float axisValue = 1;

    void returnToNeutral();

    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<AxisTouchButton>& r) {
        r.inherit<md::Button>()
            .field<&AxisTouchButton::axisName>("axisName")
            .field<&AxisTouchButton::axisValue>("axisValue")
            .op<&AxisTouchButton::returnToNeutral>("returnToNeutral");
    }

protected:
    void onPressed() override;
    void onReleased() override;

private:
    CrossInput::Source source_ = 0;
    std::string heldAxis_;  // the axis it holds, as named when pressed
};

}  // namespace pkg
