/*
 * Copies the named axes and keys into the Vehicle's setters: held controls on each fixed step,
 * gear presses on each frame.
 */
#include "packages/vehicle/keyboard_driver.h"

#include "packages/vehicle/vehicle.h"

namespace pkg {

void KeyboardDriver::awake() {
    vehicle_ = gameObject().get<Vehicle>();
    if (!vehicle_) log().warning(gameObject().path() + ": a KeyboardDriver needs a Vehicle on its object");
}

float KeyboardDriver::axis(const std::string& name) const {
    return !name.empty() && input().hasAxis(name) ? input().axis(name) : 0;
}

void KeyboardDriver::fixedUpdate() {
    if (!vehicle_) return;
    const float pedal = axis(pedalAxis);
    // One axis serves both pedals: -0.4 gives brake 0.4 and accelerator 0. Both are written each
    // step, so that the pedal let go returns to zero.
    vehicle_->setAccel(pedal > 0 ? pedal : 0);
    vehicle_->setBrake(pedal < 0 ? -pedal : 0);
    vehicle_->setSteer(axis(steerAxis));
    const float handbrake = axis(handbrakeAxis);
    vehicle_->setEbrake(handbrake > 0 ? handbrake : 0);
    vehicle_->setBoost(boostKey != md::Key::None && input().key(boostKey));
}

void KeyboardDriver::update() {
    if (!vehicle_) return;
    if (upshiftKey != md::Key::None && input().keyDown(upshiftKey)) vehicle_->pressUpshift();
    if (downshiftKey != md::Key::None && input().keyDown(downshiftKey)) vehicle_->pressDownshift();
}

}  // namespace pkg
