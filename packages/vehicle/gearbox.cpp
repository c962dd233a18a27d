/*
 * Holds the gear that is in and two countdowns: one for the shift under way, one that keeps the
 * automatic off a gear chosen by a press. update runs both down by the step's time and lets the
 * automatic choose only once both are spent.
 */
#include "packages/vehicle/gearbox.h"

#include <algorithm>

namespace pkg {
namespace {

// A pedal counts as pressed above this, and the vehicle as standing below this speed (m/s).
constexpr float kPedalPressed = 0.1f;
constexpr float kStandstill = 0.5f;

}  // namespace

float Gearbox::ratio(const GearboxSettings& s) const {
    if (gear_ == kReverse) return -s.reverseRatio;
    // Neutral, or a gear past the end of the list, gives 0; this also covers a missing list, where
    // topGear is 0.
    if (gear_ <= kNeutral || gear_ > s.topGear()) return 0;
    return (*s.forwardRatios)[static_cast<size_t>(gear_ - 1)];
}

void Gearbox::pressUp(const GearboxSettings& s) {
    if (gear_ >= s.topGear()) return;
    engage(s, gear_ + 1);
    pauseLeft_ = kPressPause;
}

void Gearbox::pressDown(const GearboxSettings& s) {
    if (gear_ <= kReverse) return;
    engage(s, gear_ - 1);
    pauseLeft_ = kPressPause;
}

void Gearbox::update(const GearboxSettings& s, const GearboxInputs& in, float dt) {
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    pauseLeft_ = std::max(0.0f, pauseLeft_ - dt);
    // A gear list that became shorter leaves no gear beyond its top.
    if (gear_ > s.topGear()) gear_ = s.topGear();
    if (!s.automatic || !in.onGround || shifting() || pauseLeft_ > 0) return;
    automaticChoice(s, in);
}

void Gearbox::automaticChoice(const GearboxSettings& s, const GearboxInputs& in) {
    const bool accel = in.accel > kPedalPressed;
    const bool brake = in.brake > kPedalPressed;
    // Tested before the rpm rules, so a car braked to a stop in third goes straight to reverse
    // without passing through the gears between.
    if (gear_ != kReverse && brake && !accel && in.forwardSpeed < kStandstill) return engage(s, kReverse);
    if (gear_ == kReverse) {
        // With no forward gears min gives 0, so the box goes to neutral rather than to a gear that
        // does not exist.
        if (accel && !brake && in.forwardSpeed > -kStandstill) engage(s, std::min(1, s.topGear()));
        return;
    }
    if (gear_ == kNeutral) {
        if (accel) engage(s, std::min(1, s.topGear()));
        return;
    }
    if (in.rpm > s.shiftUpRpm && gear_ < s.topGear() && !in.holdDown) return engage(s, gear_ + 1);
    if (in.rpm < s.shiftDownRpm && gear_ > 1 && !in.holdUp) engage(s, gear_ - 1);
}

void Gearbox::engage(const GearboxSettings& s, int gear) {
    if (gear == gear_) return;
    gear_ = gear;
    shiftLeft_ = s.shiftTime;
}

void Gearbox::reset() {
    gear_ = 1;
    shiftLeft_ = 0;
    pauseLeft_ = 0;
}

}  // namespace pkg
