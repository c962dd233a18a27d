/*
 * Drains SDL's waiting events on each pump and turns them into engine input. Keys, mouse, touches
 * and focus changes are queued on the Input passed in, while controller events only update the
 * stored gamepad state, which the caller reads afterwards. Mouse and touch positions go through
 * the same conversion, so both arrive in picture pixels. Two things outlive a pump: the one open
 * controller with its instance id, and the table that keeps a finger's number from touch to lift.
 * Keys and buttons without an engine counterpart are dropped.
 */
#include "engine/render/window_events.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/letterbox.h"

namespace md {

// The ranges are mapped by offset, which works only while Key lists its letters, digits 1 to 9 and
// F1 to F12 consecutively, in SDL's order. SDL_SCANCODE_C is two past A, so it becomes Key::A + 2.
std::optional<Key> keyForScancode(int scancode) {
    auto s = static_cast<SDL_Scancode>(scancode);
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL numbers the digit row 1..9 then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    // Zero needs its own line: by offset it would land nine past Alpha1, following SDL's order and
    // not the engine's.
    if (s == SDL_SCANCODE_0) return Key::Alpha0;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_RETURN: return Key::Return;
        // Both Enter keys give the same Key, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

namespace {

// SDL counts left, middle, right from 1, while the engine's order is left, right, middle from 0,
// so a plain subtraction would swap two buttons. Side buttons give -1, which pump skips.
int mouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Expects one of the three finger events that pump forwards; whatever is neither down nor up
// counts as a move.
TouchPhase touchPhase(Uint32 type) {
    if (type == SDL_FINGERDOWN) return TouchPhase::Began;
    if (type == SDL_FINGERUP) return TouchPhase::Ended;
    return TouchPhase::Moved;
}

// The result is used as an index into the gamepad's button array. Buttons outside this list, such
// as stick clicks, give nothing and leave that array untouched.
std::optional<GamepadButton> gamepadButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

}  // namespace

// Remembers whether the subsystem really started, so that the destructor quits it only then. If it
// fails to start, the gamepad simply stays disconnected.
WindowEvents::WindowEvents(Display& display) : display_(display) {
    devices_ = !display.offscreen() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Controllers already plugged in arrive as "added" events at the first pump.
}

// The controller is closed first because its handle belongs to the subsystem shut down next.
WindowEvents::~WindowEvents() {
    closeController();
    if (devices_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Scales window points to drawable pixels, then subtracts the black margins. With an 800x600
// window and a 1600x1200 drawable, the picture is 1600x900 with 150 above it, so (400, 300)
// becomes (800, 600) and then (800, 450), the picture's centre.
Vec2 WindowEvents::toPicture(float windowX, float windowY) const {
    int ww = display_.windowWidth(), wh = display_.windowHeight();
    int dw = display_.drawableWidth(), dh = display_.drawableHeight();
    PixelRect v = letterbox(dw, dh);
    // A window without size would divide by zero; the position is then taken unscaled.
    float x = ww > 0 ? windowX * static_cast<float>(dw) / static_cast<float>(ww) : windowX;
    float y = wh > 0 ? windowY * static_cast<float>(dh) / static_cast<float>(wh) : windowY;
    // The letterbox rectangle counts from the bottom in GL terms; it is centred, so its top
    // margin is the same as its bottom one.
    return {x - static_cast<float>(v.x), y - static_cast<float>(v.y)};
}

void WindowEvents::handleKey(const SDL_Event& e, Input& input) {
    // A held key sends repeated downs; letting them through would queue extra presses and flip
    // full screen back and forth.
    if (e.key.repeat) return;
    bool down = e.type == SDL_KEYDOWN;
    // Acts on the press alone, and the key still goes on to the input queue below.
    if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) display_.toggleFullScreen();
    if (auto key = keyForScancode(e.key.keysym.scancode)) input.queueKey(*key, down);
}

// A number is reused once its finger lifts: with 0 and 1 down, lifting 0 gives the next finger 0
// while the other keeps 1.
int WindowEvents::touchId(int64_t finger, bool lifting) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        // The lowest number no finger now on the screen uses.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
        it = fingers_.emplace(finger, id).first;
    }
    // Copied before the erase, which invalidates the iterator; the lifting event still needs its
    // number.
    int id = it->second;
    if (lifting) fingers_.erase(it);
    return id;
}

void WindowEvents::handleTouch(const SDL_Event& e, Input& input) {
    // Fingers come as fractions of the window.
    float x = e.tfinger.x * static_cast<float>(display_.windowWidth());
    // Back to window points first, since that is what toPicture takes.
    float y = e.tfinger.y * static_cast<float>(display_.windowHeight());
    int id = touchId(static_cast<int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERUP);
    input.queueTouch(id, touchPhase(e.type), toPicture(x, y));
}

// While one controller is open, others plugged in are ignored.
void WindowEvents::openController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) return;
    // Later events name the controller by this instance id, not by the device index it was opened
    // with.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    gamepad_ = GamepadState{};
    gamepad_.connected = true;
}

// Works with none open too. Resetting the state keeps buttons and sticks from staying held after
// an unplug.
void WindowEvents::closeController() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    gamepad_ = GamepadState{};
}

void WindowEvents::handleController(const SDL_Event& e) {
    // Here "which" is a device index; in the removal event below it is an instance id.
    if (e.type == SDL_CONTROLLERDEVICEADDED) return openController(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (e.cdevice.which == controllerId_) closeController();
        return;
    }
    if (!controller_) return;
    if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.which == controllerId_) {
        constexpr float kStickDeadZone = 0.15f, kTriggerDeadZone = 0.05f;
        // SDL's axis values reach -32768, which divides to slightly below -1, hence the clamp.
        float raw = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: gamepad_.leftX = withoutDeadZone(raw, kStickDeadZone); break;
            case SDL_CONTROLLER_AXIS_LEFTY: gamepad_.leftY = withoutDeadZone(raw, kStickDeadZone); break;
            case SDL_CONTROLLER_AXIS_RIGHTX: gamepad_.rightX = withoutDeadZone(raw, kStickDeadZone); break;
            case SDL_CONTROLLER_AXIS_RIGHTY: gamepad_.rightY = withoutDeadZone(raw, kStickDeadZone); break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: gamepad_.leftTrigger = withoutDeadZone(raw, kTriggerDeadZone); break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                gamepad_.rightTrigger = withoutDeadZone(raw, kTriggerDeadZone);
                break;
            default: break;
        }
        return;
    }
    if ((e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) && e.cbutton.which == controllerId_)
        if (auto b = gamepadButton(e.cbutton.button))
            gamepad_.buttons[static_cast<size_t>(*b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
}

bool WindowEvents::pump(Input& input) {
    bool open = true;
    SDL_Event e;
    // The queue is emptied even after a quit event, so input arriving behind it is still
    // delivered.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                // Focus lost: a key released in another window would otherwise stay held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.releaseAll();
                    input.queueFocus(false);
                }
                // A phone app sent to the background hides its window without a focus event.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input.queueFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.queueFocus(true);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(e, input); break;
            case SDL_MOUSEMOTION:
                // Touches also arrive as made-up mouse events; the touch events below carry them.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.queueMouseMove(toPicture(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    if (int b = mouseButtonIndex(e.button.button); b >= 0) {
                        // The move goes first, so the button change applies at the place of the
                        // click even without a preceding motion event.
                        input.queueMouseMove(toPicture(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                        input.queueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: handleTouch(e, input); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: handleController(e); break;
            default: break;
        }
    }
    return open;
}

// Stretches what lies beyond the dead zone back to 0..1, so the value grows from 0 at its edge and
// does not jump. With a zone of 0.15, a raw 0.575 gives 0.425 / 0.85 = 0.5, and -0.575 gives -0.5.
// The zone must be below 1.
float withoutDeadZone(float raw, float deadZone) {
    float magnitude = std::fabs(raw);
    if (magnitude <= deadZone) return 0;
    float stretched = std::min((magnitude - deadZone) / (1 - deadZone), 1.0f);
    return raw < 0 ? -stretched : stretched;
}

}  // namespace md
