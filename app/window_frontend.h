#pragma once
// The runner's window: the display (a visible window, or an offscreen GL context), the desktop
// platform that reports the window's size, the renderer installed into the engine, the window's
// events and devices, and the pacing of real-time frames. The runner makes one unless it runs
// --headless. Only a visible window reads devices (keyboard, mouse, touch, game controller, the
// tilt stand-in): an offscreen run sees exactly what its timeline gives, like a headless one.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/options.h"

namespace md {
class Display;
class Engine;
class Input;
class Log;
class Platform;
class WindowEvents;
}  // namespace md

namespace app {

class GamepadControls;
class TiltStandIn;

class WindowFrontend {
public:
    // Opens a window, or with --offscreen (or when there is no display, after saying so in one
    // line through `say`) an offscreen context. Null, after saying why, when there is no OpenGL.
    static std::unique_ptr<WindowFrontend> open(const Options& options,
                                                const std::function<void(const std::string&)>& say);
    ~WindowFrontend();

    // Whether the run asked for --offscreen, which runs on frame time. A window that could not be
    // opened (no display) still runs on the wall clock, unseen, like the window it stands for.
    bool offscreen() const;
    std::unique_ptr<md::Platform> makePlatform(md::Log& log);
    // Adds the renderer to the engine's subsystems; false (after logging why) when it cannot draw.
    bool installRenderer(md::Engine& engine);

    // Feeds the window's keys, mouse, touches and controller to the engine's input and virtual
    // axes (unless a replay plays: then the devices' news are dropped); false once the window
    // was closed.
    bool pumpEvents(md::Engine& engine, bool feedDevices = true);
    // The virtual axes the game controller holds (empty before the first frame).
    const std::map<std::string, float>& controllerAxes() const;
    double secondsSinceStart() const;
    // Keeps a window's frames from running faster than the screen shows them.
    void pace();

private:
    WindowFrontend(std::unique_ptr<md::Display> display, const Options& options);

    std::unique_ptr<md::Display> display_;
    std::unique_ptr<md::WindowEvents> events_;
    std::unique_ptr<GamepadControls> gamepad_;  // made at the first frame, once the packages are in
    std::unique_ptr<TiltStandIn> tilt_;
    std::unique_ptr<md::Input> ignored_;  // takes the devices' news while a replay plays
    bool stats_;
    bool askedOffscreen_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastFrame_ = started_;
    std::chrono::steady_clock::time_point lastPump_ = started_;
};

}  // namespace app
