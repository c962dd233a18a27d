#pragma once
// Input for the frame. Devices (the window, the headless runner's timeline, tests) queue events
// at any time; `sample` (step 2 of the frame) applies them, so during the frame's scripts a key
// is held, went down this frame, or went up this frame. The same holds for the mouse buttons and
// for touches. Also the device's acceleration in g, and the engine's named axes with keyboard
// bindings.
//
// Pointer positions are screen pixels with the origin at the top-left corner and y growing
// downwards, as windows report them; the UI maps them into its canvas space.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/keys.h"
#include "engine/math/vec.h"

namespace md {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the frame. A touch that ended (or was cancelled) is reported
// with that phase for the one frame in which it ended, then it is gone.
struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels
    TouchPhase phase = TouchPhase::Began;
    bool wentDown = false;  // began this frame (also when it ended in the same frame)
};

// What the UI's hit test needs of every pointer, mouse or finger, for the frame.
struct Pointer {
    int id = 0;  // Input::kMousePointer for the primary mouse button, else the touch's id
    Vec2 position;
    bool held = false;      // down after the frame's events
    bool wentDown = false;  // went down this frame
    bool wentUp = false;    // went up (or was cancelled) this frame
    bool cancelled = false;
};

class Input {
public:
    Input();

    static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle
    static constexpr int kMousePointer = -1;

    // Feeding.
    void queueKey(Key key, bool down);
    // A game controller's button went down or up (the device layer also presses what the
    // bindings say; this is for what listens to the controller itself, such as a rebind).
    void queueGamepadButton(GamepadButton button, bool down);
    void queueMouseMove(Vec2 screenPosition);
    void queueMouseButton(int button, bool down);
    // A touch's phase as the device reports it: Began, Moved, Ended or Canceled (Stationary is
    // what a touch reads in a frame without news).
    void queueTouch(int id, TouchPhase phase, Vec2 screenPosition);
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    // The window (or, on a phone, the app) gained or lost the player's attention.
    void queueFocus(bool focused) { queuedFocus_.push_back(focused); }
    void sample();
    // Lets go of every key, mouse button and touch at the next sample (the window lost focus).
    void releaseAll();

    // Reading.
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    bool anyKeyDown() const;
    bool gamepadButton(GamepadButton b) const { return padHeld_[padIndex(b)]; }
    bool gamepadButtonDown(GamepadButton b) const { return padDown_[padIndex(b)]; }
    bool anyGamepadButtonDown() const;
    // What each controller button presses and holds; the device layer reads it every frame.
    const GamepadBindings& gamepadBindings() const { return gamepadBindings_; }
    void setGamepadBindings(GamepadBindings bindings) { gamepadBindings_ = std::move(bindings); }
    Vec3 acceleration() const { return acceleration_; }
    // Whether the game's window has the player's attention (a run without a window always has it).
    bool hasFocus() const { return focused_; }
    // The focus went away during the frame's events (also when it came back among them).
    bool focusLost() const { return focusLost_; }

    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int b) const { return validButton(b) && mouseHeld_[static_cast<size_t>(b)]; }
    bool mouseButtonDown(int b) const { return validButton(b) && mouseDown_[static_cast<size_t>(b)]; }
    bool mouseButtonUp(int b) const { return validButton(b) && mouseUp_[static_cast<size_t>(b)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The primary mouse button or any touch went down this frame ("a click or a tap").
    bool primaryPointerDown() const;
    // The primary mouse button (when it is down or changed this frame) and every touch, in that
    // order: what the UI routes to its elements.
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // What the next sample applies, in the order it came; a recorder reads it when the sample
    // begins (`setSampleListener`), so a replay can queue the same again.
    struct KeyEvent {
        Key key;
        bool down;
    };
    // Pointer events keep their order: a move then a press lands the press at the new place.
    struct PointerEvent {
        enum class Kind { MouseMove, MouseButton, Touch } kind;
        int id = 0;  // the mouse button or the touch id
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;
    };
    const std::vector<KeyEvent>& queuedKeys() const { return queued_; }
    const std::vector<PointerEvent>& queuedPointerEvents() const { return queuedPointer_; }
    const std::vector<bool>& queuedFocus() const { return queuedFocus_; }
    void setSampleListener(std::function<void(const Input&)> listener) { sampleListener_ = std::move(listener); }

    // Named axes: -1..1 from their keys ("Horizontal": A/D and the arrows, "Vertical": W/S and
    // the arrows, "Jump": Space). Content may define more.
    struct Axis {
        std::string name;
        std::vector<Key> positive;
        std::vector<Key> negative;
    };
    void defineAxis(Axis axis);
    bool hasAxis(std::string_view name) const { return findAxis(name) != nullptr; }
    float axis(std::string_view name) const;
    // A named button: held, or went down this frame, when any of its positive keys does.
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    static bool validButton(int b) { return b >= 0 && b < kMouseButtons; }
    static size_t padIndex(GamepadButton b) { return static_cast<size_t>(b) % kGamepadButtons; }
    const Axis* findAxis(std::string_view name) const;
    void applyPointerEvents();
    void applyTouch(int id, TouchPhase phase, Vec2 position);
    void collectPointers();

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::vector<KeyEvent> queued_;
    std::array<bool, kGamepadButtons> padHeld_{};
    std::array<bool, kGamepadButtons> padDown_{};
    std::vector<std::pair<GamepadButton, bool>> queuedPad_;
    GamepadBindings gamepadBindings_ = GamepadBindings::defaults();
    std::vector<Axis> axes_;
    Vec3 acceleration_{};  // no sensor reads zero
    std::vector<bool> queuedFocus_;
    bool focused_ = true;
    bool focusLost_ = false;

    std::vector<PointerEvent> queuedPointer_;
    std::function<void(const Input&)> sampleListener_;
    Vec2 mousePosition_;
    std::array<bool, kMouseButtons> mouseHeld_{};
    std::array<bool, kMouseButtons> mouseDown_{};
    std::array<bool, kMouseButtons> mouseUp_{};
    std::vector<Touch> touches_;
    std::unordered_map<int, size_t> touchIndex_;  // touch id -> its place in touches_
    std::vector<Pointer> pointers_;
};

}  // namespace md
