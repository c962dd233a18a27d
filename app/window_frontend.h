#pragma once
// The runner's window: the display (a visible window, or an offscreen GL context), the desktop
// platform that reports the window's size, the renderer installed into the engine, the window's
// events and the pacing of real-time frames. The runner makes one unless it runs --headless.
#include <chrono>
#include <functional>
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

class WindowFrontend {
public:
    // Opens a window, or with --offscreen (or when there is no display, after saying so in one
    // line through `say`) an offscreen context. Null, after saying why, when there is no OpenGL.
    static std::unique_ptr<WindowFrontend> open(const Options& options,
                                                const std::function<void(const std::string&)>& say);
    ~WindowFrontend();

    bool offscreen() const;
    std::unique_ptr<md::Platform> makePlatform(md::Log& log);
    // Adds the renderer to the engine's subsystems; false (after logging why) when it cannot draw.
    bool installRenderer(md::Engine& engine);

    // Feeds the window's keys, mouse and touches to `input`; false once the window was closed.
    bool pumpEvents(md::Input& input);
    double secondsSinceStart() const;
    // Keeps a window's frames from running faster than the screen shows them.
    void pace();

private:
    WindowFrontend(std::unique_ptr<md::Display> display, const Options& options);

    std::unique_ptr<md::Display> display_;
    std::unique_ptr<md::WindowEvents> events_;
    bool stats_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastFrame_ = started_;
};

}  // namespace app
