/*
 * Maps controller buttons to their names and back through one table, and builds the starting
 * binding tables, the fuller one by adding driving keys to the fixed one.
 */
#include "engine/input/gamepad.h"

namespace md {
namespace {

// Indexed by the enum's value, so the order must follow GamepadButton exactly.
constexpr std::array<std::string_view, kGamepadButtons> kNames = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

}  // namespace

std::string_view gamepadButtonName(GamepadButton button) {
    auto i = static_cast<size_t>(button);
    // Count lies past the table and reads "None", a name the reverse lookup does not accept.
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

GamepadBindings GamepadBindings::fixedOnly() {
    using B = GamepadButton;
    GamepadBindings t;
    t.pressKey(B::B, Key::LeftShift);
    // pressKey appends, so B presses both LeftShift and Backspace.
    t.pressKey(B::B, Key::Backspace);  // back, in the menus
    t.pressKey(B::RightShoulder, Key::Return);
    t.pressKey(B::Back, Key::Escape);
    t.pressKey(B::DpadLeft, Key::Left);
    t.pressKey(B::DpadRight, Key::Right);
    t.pressKey(B::DpadUp, Key::Up);
    t.pressKey(B::DpadDown, Key::Down);
    return t;
}

GamepadBindings GamepadBindings::defaults() {
    GamepadBindings t = fixedOnly();
    t.pressKey(GamepadButton::A, Key::Space);
    t.pressKey(GamepadButton::X, Key::L);
    t.pressKey(GamepadButton::Y, Key::E);
    return t;
}

}  // namespace md
