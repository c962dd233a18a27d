#pragma once
// Takes the window's events each frame: keys, the mouse and touches go to the engine's input, F11
// switches full screen, closing the window (or the system asking the program to quit) ends the run.
// Pointer positions are given in the pixels of the game's 16:9 picture, measured from its top-left
// corner (a point on a black bar lies outside 0..width or 0..height). The first game controller
// plugged in is kept as a GamepadState for whoever maps it to the game's controls.
#include <cstdint>
#include <map>
#include <optional>

#include "engine/input/keys.h"
#include "engine/math/vec.h"
#include "engine/render/gamepad_state.h"

struct _SDL_GameController;
union SDL_Event;

namespace md {

class Display;
class Input;

// The engine's key for an SDL scancode (the key's place on the keyboard, so W-A-S-D stay where
// they are on any layout); empty for keys the game does not know.
std::optional<Key> keyForScancode(int scancode);

class WindowEvents {
public:
    // Opens the controller subsystem for a visible window; an offscreen run reads no devices.
    explicit WindowEvents(Display& display);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Handles every waiting event; false once the window was closed.
    bool pump(Input& input);
    const GamepadState& gamepad() const { return gamepad_; }

private:
    // A position in window points (mouse) to the picture's pixels.
    Vec2 toPicture(float windowX, float windowY) const;
    void handleKey(const SDL_Event& e, Input& input);
    void handleTouch(const SDL_Event& e, Input& input);
    void handleController(const SDL_Event& e);
    void openController(int deviceIndex);
    void closeController();
    // Small stable numbers for SDL's finger ids, which can be any 64-bit value.
    int touchId(int64_t finger, bool lifting);

    Display& display_;
    bool devices_ = false;
    _SDL_GameController* controller_ = nullptr;
    int32_t controllerId_ = -1;
    GamepadState gamepad_;
    std::map<int64_t, int> fingers_;
};

}  // namespace md
