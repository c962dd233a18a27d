/*
 * Each frame one steering value is chosen, from the shown wheel first and otherwise from tilt, and
 * a named virtual axis is held at it. When neither applies, or the script is disabled, the hold is
 * released.
 */
#include "game/controls/layout_steering.h"

#include "game/common/player_settings.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/crossinput/cross_input.h"
#include "packages/steering/steering_wheel.h"

namespace game {

void LayoutSteering::start() {
    if (UIController::UC && UIController::UC->steeringWheel)
        wheel_ = UIController::UC->steeringWheel->get<pkg::SteeringWheel>();
}

void LayoutSteering::update() {
    float value = 0;
    if (!steering(value)) return letGo();
    pkg::CrossInput& cross = pkg::CrossInput::of(engine());
    // Zero means no id yet; the id is then reused for every later hold and release.
    if (!source_) source_ = cross.newSource();
    cross.holdAxis(axisName, source_, value);
    holding_ = true;
}

void LayoutSteering::onDisable() { letGo(); }

bool LayoutSteering::steering(float& value) const {
    const SteeringFeel feel = SteeringFeel::read(settings());
    if (wheel_ && wheel_->gameObject().activeInHierarchy()) {
        value = feel.shape(wheel_->value());
        return true;
    }
    if (GameManager::GM && GameManager::GM->useTilt) {
        // With steerFactor 1, a lean of 0.3 and tiltNeutral 0.1, shape receives 0.2.
        value = feel.shape(steerFactor * (input().acceleration().x - feel.tiltNeutral));
        return true;
    }
    return false;
}

void LayoutSteering::letGo() {
    // The arrows layout reaches this every frame, so the flag limits the release to once per hold.
    if (!holding_) return;
    pkg::CrossInput::of(engine()).releaseAxis(axisName, source_);
    holding_ = false;
}

void LayoutSteering::reflect(md::Reflector<LayoutSteering>& r) {
    r.field<&LayoutSteering::axisName>("axisName").field<&LayoutSteering::steerFactor>("steerFactor");
}

}  // namespace game
