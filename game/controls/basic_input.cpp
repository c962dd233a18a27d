/*
 * Turns the player's controls into calls on the vehicle found on the same object. start() caches
 * the vehicle and the HUD's wheel, update() catches gear-shift presses per frame, and
 * fixedUpdate() sends pedals, steering and the remaining inputs per physics step. GameManager's
 * static flags gate this work and switch pedals and steering between driving and rotating the
 * vehicle in the air.
 */
#include "game/controls/basic_input.h"

#include "game/common/player_settings.h"
#include "game/controls/axis_source.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/steering/steering_wheel.h"
#include "packages/vehicle/vehicle.h"

namespace game {

void BasicInput::start() {
    vp = gameObject().get<pkg::Vehicle>();
    // The wheel is looked up only here, so UC must already be set for it to be used. Otherwise SW
    // stays as it was, and when that is null steering falls through to the arrows or tilt.
    if (UIController::UC && UIController::UC->steeringWheel)
        SW = UIController::UC->steeringWheel->get<pkg::SteeringWheel>();
    steeringObj = SW ? &SW->gameObject() : nullptr;
}

// Presses are read per frame because physics steps need not match frames one to one; a step could
// miss a press or see it twice.
void BasicInput::update() {
    if (!vp || !GameManager::vehicleInputAllowed()) return;
    if (!upshiftButton.empty() && input().buttonDown(upshiftButton)) vp->pressUpshift();
    if (!downshiftButton.empty() && input().buttonDown(downshiftButton)) vp->pressDownshift();
}

void BasicInput::fixedUpdate() {
    // Before the level-start event the car stands, whatever is held on any device.
    if (GameManager::GameOver || !vp || !GameManager::vehicleInputAllowed()) return;
    AxisSource source(engine());
    // Read once and passed on, so pedals and steering take the same branch within a step.
    const bool airborne = GameManager::isInAir;
    feedPedals(source, airborne);
    // An empty steerAxis switches off the wheel and tilt as well, although neither reads an axis
    // by that name.
    if (!steerAxis.empty()) {
        float v = steering(source, airborne);
        if (airborne) vp->rotateSide(-v);
        else vp->setSteer(v);
    }
    feedEngineInputs();
}

void BasicInput::feedPedals(const AxisSource& source, bool airborne) {
    // In the air both pedals apply in turn, so pressing both cancels out.
    if (!accelAxis.empty()) {
        float v = source.axis(accelAxis);
        if (airborne) vp->rotateForward(v);
        else vp->setAccel(v);
    }
    if (!brakeAxis.empty()) {
        float v = source.axis(brakeAxis);
        if (airborne) vp->rotateForward(-v);
        else vp->setBrake(v);
    }
}

float BasicInput::steering(const AxisSource& source, bool airborne) const {
    if (source.desktopEditor()) return input().axis(steerAxis);
    // The wheel and tilt steer as the player set them to feel (sensitivity, dead zone, upright).
    const SteeringFeel feel = SteeringFeel::read(settings());
    // A visible wheel wins over arrows and tilt, in the air too. steeringObj is null whenever SW
    // was null in start(), so this test also guards SW->value().
    if (steeringObj && steeringObj->activeInHierarchy()) return feel.shape(SW->value());
    const bool tilt = GameManager::GM && GameManager::GM->useTilt;
    if (airborne || !tilt) return source.axis(steerAxis);
    // The neutral lean is subtracted before the gain, so the calibrated position counts as no
    // lean. With a lean of 0.3, neutral 0.1, delta 0.02 and the default factors, shape() gets 0.3
    // - 0.1 + 0.2 = 0.4.
    return feel.shape(steerFactor * (input().acceleration().x - feel.tiltNeutral + accelerationDelta.x * deltaFactor));
}

// These inputs come from the engine's own input on every platform, bypassing AxisSource, and are
// sent both on the ground and in the air.
void BasicInput::feedEngineInputs() {
    const md::Input& in = input();
    if (!ebrakeAxis.empty()) vp->setEbrake(in.axis(ebrakeAxis));
    if (!boostButton.empty()) vp->setBoost(in.button(boostButton));
    if (!pitchAxis.empty()) vp->setPitch(in.axis(pitchAxis));
    if (!yawAxis.empty()) vp->setYaw(in.axis(yawAxis));
    if (!rollAxis.empty()) vp->setRoll(in.axis(rollAxis));
    // The same name that update() checks for a press is read here as an axis, giving the vehicle
    // the held state as well.
    if (!upshiftButton.empty()) vp->setUpshiftHold(in.axis(upshiftButton));
    if (!downshiftButton.empty()) vp->setDownshiftHold(in.axis(downshiftButton));
}

void BasicInput::reflect(md::Reflector<BasicInput>& r) {
    // It drives the vehicle on its own object and steers by the HUD's wheel.
    r.needs<pkg::Vehicle>(md::PartnerPlace::OwnObject).needs<UIController>(md::PartnerPlace::Scene);
    r.state<&BasicInput::vp>("vp")
        .field<&BasicInput::accelAxis>("accelAxis")
        .field<&BasicInput::brakeAxis>("brakeAxis")
        .field<&BasicInput::steerAxis>("steerAxis")
        .field<&BasicInput::ebrakeAxis>("ebrakeAxis")
        .field<&BasicInput::boostButton>("boostButton")
        .field<&BasicInput::upshiftButton>("upshiftButton")
        .field<&BasicInput::downshiftButton>("downshiftButton")
        .field<&BasicInput::pitchAxis>("pitchAxis")
        .field<&BasicInput::yawAxis>("yawAxis")
        .field<&BasicInput::rollAxis>("rollAxis")
        .state<&BasicInput::SW>("SW")
        .state<&BasicInput::steeringObj>("steeringObj")
        .field<&BasicInput::accelerationPrev>("accelerationPrev")
        .field<&BasicInput::accelerationDelta>("accelerationDelta")
        .field<&BasicInput::steerFactor>("steerFactor")
        .field<&BasicInput::deltaFactor>("deltaFactor");
}

}  // namespace game
