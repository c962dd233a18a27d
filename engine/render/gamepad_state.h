#pragma once
// The game controller as the window last reported it, in the common two-stick layout SDL maps
// every known controller to (A, B, X, Y face buttons, Back, Start, two shoulders, two triggers).
// Sticks read -1..1 with a dead zone already taken out (x to the right, y downwards), triggers
// 0..1. Disconnected, everything reads neutral.
#include <array>
#include <cstddef>

#include "engine/input/gamepad.h"

namespace md {

struct GamepadState {
    bool connected = false;
    float leftX = 0, leftY = 0;
    float rightX = 0, rightY = 0;
    float leftTrigger = 0, rightTrigger = 0;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};

    bool held(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
};

// A raw stick or trigger reading in -1..1 with the dead zone around 0 removed and the rest
// stretched back to the full range, so small drifts of a worn stick read exactly 0.
float withoutDeadZone(float raw, float deadZone);

}  // namespace md
