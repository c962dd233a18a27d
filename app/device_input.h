#pragma once
// The window's devices beyond keys, mouse and touches, turned into the controls the game already
// reads, so no script needs to know a game controller exists. The sticks and triggers are fixed;
// the buttons press and hold what the input's gamepad bindings say (engine/input/gamepad.h),
// read every frame, which the game fills with the player's bindings. Without them:
//   left stick x      virtual axis "Horizontal" (the on-screen steering arrows' axis)
//   right trigger     virtual axis "Accelerate", left trigger "Brake" (the pedals' axes), and
//                     "Vertical" = right - left for vehicles driven by one pedal axis
//   right stick       virtual axes "TurretHorizontal" and "TurretVertical" (up positive): the
//                     fire truck's water cannon
//   d-pad             the arrow keys
//   A                 Space (hand-brake)          B      LeftShift (boost) and Backspace (back)
//   X                 L (fire)                    Y      E (respawn)
//   right shoulder    Return (skip, reset), and the virtual axis "Spray" while held (fixed)
//   Back              Escape (the back action)
//   Start             presses the on-screen button that pauses, resumes, starts or goes on,
//                     whichever of them is showing (a touch at its centre, through the hit test)
// A stick or trigger at rest holds nothing, so the keyboard and the on-screen controls work
// alongside. The tilt stand-in lets a machine without a sensor steer in tilt mode: the steering
// keys and the left stick lean the reported device acceleration left and right.
#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "engine/input/keys.h"
#include "engine/render/gamepad_state.h"
#include "packages/crossinput/cross_input.h"

namespace md {
class Engine;
class GameObject;
class Input;
}  // namespace md

namespace app {

class GamepadControls {
public:
    explicit GamepadControls(md::Engine& engine);

    // Once a frame, before the frame runs.
    void apply(const md::GamepadState& pad);
    // The virtual axes the controller holds now (0: not held), for a replay's recording.
    const std::map<std::string, float>& heldAxes() const { return held_; }

    // The buttons Start presses, by the end of their path, first shown one wins.
    static const std::array<const char*, 4> kStartTargets;
    // The touch the Start button presses with; far from the ids fingers get.
    static constexpr int kTouchId = 1 << 20;

private:
    void feedAxis(const std::string& name, float value);
    void feedKey(md::GamepadButton button, md::Key key, const md::GamepadState& pad);
    void pressShownButton();
    md::GameObject* shownButton() const;

    md::Engine& engine_;
    pkg::CrossInput& cross_;
    pkg::CrossInput::Source source_;
    md::GamepadState previous_;
    bool touchDown_ = false;
    md::Vec2 touchAt_;
    std::map<std::string, float> held_;
};

class TiltStandIn {
public:
    // The lean the stand-in gives at full steering, in g along the device's x axis.
    static constexpr float kFullLean = 0.6f;
    // How fast it leans, in g per second (a quarter second from upright to full lean).
    static constexpr float kLeanRate = 2.4f;

    // Leans towards what the steering keys (A/D, arrows) and the stick ask; writes the
    // acceleration only while leaning or coming back, so a timeline's tilt is left alone.
    void apply(md::Input& input, const md::GamepadState& pad, float dt);
    float lean() const { return lean_; }

private:
    float lean_ = 0;
};

}  // namespace app
