/*
 * Reads steering, pedal and handbrake each physics step, turns the pedal axis into throttle and
 * brake, and hands the four values to the target vehicle. The reset key is caught in update and
 * carried to fixedUpdate in m_doReset. Nothing is sent without a target or while vehicle input is
 * not allowed.
 */
#include "game/controls/vehicle_standard_input.h"

#include "engine/math/mathf.h"
#include "game/controls/axis_source.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/steering/steering_wheel.h"
#include "packages/vehicle2/vehicle_controller.h"

namespace game {

void VehicleStandardInput::start() {
    if (!target) target = gameObject().get<pkg::VehicleController>();
    // Any link of this chain may be missing; SW then stays as it was, and with no wheel a device
    // steers at 0.
    if (GameManager::GM && GameManager::GM->uicontroller && GameManager::GM->uicontroller->steeringWheel)
        SW = GameManager::GM->uicontroller->steeringWheel->get<pkg::SteeringWheel>();
}

void VehicleStandardInput::update() {
    // A press is seen in one frame only, and that frame may have no physics step, so it is kept
    // until fixedUpdate uses it.
    if (target && GameManager::vehicleInputAllowed() && input().keyDown(resetVehicleKey)) m_doReset = true;
}

VehicleStandardInput::Pedals VehicleStandardInput::pedals(float forward, float reverse) const {
    if (!continuousForwardAndReverse) {
        const bool reversing = input().key(md::Key::LeftControl) || input().key(md::Key::RightControl);
        // With Control held, a backward pull of 0.6 gives throttle -0.6 and no brake; the forward
        // part is ignored.
        return reversing ? Pedals{-reverse, 0} : Pedals{forward, reverse};
    }
    return continuousPedals(forward, reverse, target ? target->forwardSpeed() : 0);
}

// Speeds within 0.1 m/s of zero count as standing. A backward pull of 0.5 brakes with 0.5 at 3 m/s
// and becomes throttle -0.5 at 0.05 m/s; a forward push of 0.5 brakes at -3 m/s and drives at
// -0.05 m/s.
VehicleStandardInput::Pedals VehicleStandardInput::continuousPedals(float forward, float reverse, float speed) {
    if (speed > 0.1f) return {forward, reverse};
    if (reverse > 0.1f) return {-reverse, 0};
    if (forward > 0.1f && speed < -0.1f) return {0, forward};
    if (forward > 0.1f) return {forward, 0};
    return {};
}

void VehicleStandardInput::fixedUpdate() {
    if (!target || !GameManager::vehicleInputAllowed()) return;
    AxisSource source(engine());
    float steer = 0;
    if (source.desktopEditor()) steer = md::clamp(input().axis(steerAxis), -1, 1);
    else if (SW) steer = SW->value();
    // One axis feeds both parts, so at most one is above zero: -0.4 gives forward 0 and reverse
    // 0.4.
    const float pedal = source.axis(throttleAndBrakeAxis);
    const float forward = md::clamp01(pedal);
    const float reverse = md::clamp01(-pedal);
    const float handbrake = md::clamp01(source.axis(handbrakeAxis));
    const Pedals p = pedals(forward, reverse);
    target->setSteerInput(steer);
    target->setThrottleInput(p.throttle);
    target->setBrakeInput(p.brake);
    target->setHandbrakeInput(handbrake);
    if (m_doReset) {
        target->resetVehicle();
        m_doReset = false;
    }
}

void VehicleStandardInput::reflect(md::Reflector<VehicleStandardInput>& r) {
    r.field<&VehicleStandardInput::target>("target")
        .field<&VehicleStandardInput::continuousForwardAndReverse>("continuousForwardAndReverse")
        .field<&VehicleStandardInput::steerAxis>("steerAxis")
        .field<&VehicleStandardInput::throttleAndBrakeAxis>("throttleAndBrakeAxis")
        .field<&VehicleStandardInput::handbrakeAxis>("handbrakeAxis")
        .field<&VehicleStandardInput::resetVehicleKey>("resetVehicleKey")
        .state<&VehicleStandardInput::m_doReset>("m_doReset")
        .state<&VehicleStandardInput::SW>("SW");
}

}  // namespace game
