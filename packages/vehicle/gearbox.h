#pragma once
// The gearbox: which gear is in, the shifts between them, and the automatic's choices. Gears are
// numbered -1 (reverse), 0 (neutral), 1 .. n (forward). A shift takes `shiftTime` seconds, during
// which the engine drives nothing.
//
// The automatic shifts up above `shiftUpRpm` and down below `shiftDownRpm`. It also finds reverse
// the way drivers expect of an automatic with two pedals: holding the brake at a standstill
// engages reverse, and the accelerator then takes it back to first. A held upshift keeps it from
// shifting down and a held downshift keeps it from shifting up (hold a low gear down a hill).
// Presses shift one gear in either mode; the automatic then leaves the gear alone for a moment so
// that a press is not undone at once. With no driven wheel on the ground it keeps the gear: an
// engine revving freely in the air says nothing about the road.
#include <vector>

namespace pkg {

struct GearboxSettings {
    const std::vector<float>* forwardRatios = nullptr;  // first gear first
    float reverseRatio = 3;
    float shiftUpRpm = 6000;
    float shiftDownRpm = 3000;
    float shiftTime = 0.15f;  // seconds
    bool automatic = true;

    int topGear() const { return forwardRatios ? static_cast<int>(forwardRatios->size()) : 0; }
};

// What the automatic looks at, once per physics step.
struct GearboxInputs {
    float rpm = 0;
    float accel = 0;         // 0..1
    float brake = 0;         // 0..1
    float forwardSpeed = 0;  // metres per second, negative when rolling backwards
    bool holdUp = false;
    bool holdDown = false;
    bool onGround = true;  // a driven wheel touches the ground; in the air the automatic waits
};

class Gearbox {
public:
    static constexpr int kReverse = -1;
    static constexpr int kNeutral = 0;
    // How long the automatic leaves a pressed gear alone, in seconds.
    static constexpr float kPressPause = 1.0f;

    int gear() const { return gear_; }
    bool shifting() const { return shiftLeft_ > 0; }
    // Gearbox ratio of the gear that is in: negative in reverse, 0 in neutral.
    float ratio(const GearboxSettings& s) const;

    void pressUp(const GearboxSettings& s);
    void pressDown(const GearboxSettings& s);
    void update(const GearboxSettings& s, const GearboxInputs& in, float dt);
    // First gear, no shift under way.
    void reset();

private:
    void engage(const GearboxSettings& s, int gear);
    void automaticChoice(const GearboxSettings& s, const GearboxInputs& in);

    int gear_ = 1;
    float shiftLeft_ = 0;
    float pauseLeft_ = 0;
};

}  // namespace pkg
