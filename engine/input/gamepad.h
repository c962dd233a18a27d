#pragma once
// The game controller's buttons, in the common two-stick layout every known controller is mapped
// to, and what each press does: the keys it presses and the virtual axes it holds while down.
// The window's device layer reads the table every frame; the game writes it (the player's
// bindings), so the game never needs to know how a controller is read.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keys.h"

namespace md {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
inline constexpr size_t kGamepadButtons = static_cast<size_t>(GamepadButton::Count);

// "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown",
// "DpadLeft", "DpadRight", as settings and timelines write them.
std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);

class GamepadBindings {
public:
    struct HeldAxis {
        std::string axis;
        float value = 1;
    };
    struct Binding {
        std::vector<Key> keys;       // pressed while the button is down
        std::vector<HeldAxis> axes;  // held at their values while the button is down
    };

    // What a controller does before anything is bound: B LeftShift (boost) and Backspace (back),
    // the right shoulder Return, Back Escape, the d-pad the arrow keys, and the driving buttons
    // as keys (A Space, X L, Y E). Start is the device layer's own (it presses the shown button).
    static GamepadBindings defaults();
    // Only the menu and camera buttons of `defaults()` (B, the right shoulder, Back, the d-pad):
    // the table a game starts from before it adds the player's driving bindings.
    static GamepadBindings fixedOnly();

    const Binding& of(GamepadButton button) const { return bindings_[index(button)]; }
    void pressKey(GamepadButton button, Key key) { bindings_[index(button)].keys.push_back(key); }
    void holdAxis(GamepadButton button, std::string axis, float value) {
        bindings_[index(button)].axes.push_back({std::move(axis), value});
    }

private:
    static size_t index(GamepadButton b) { return static_cast<size_t>(b) % kGamepadButtons; }
    std::array<Binding, kGamepadButtons> bindings_;
};

}  // namespace md
