/*
 * Owns the display and connects it to the engine: the event source, the platform and the renderer
 * are all built on the same display_. open() is the way to get an object, since the constructor is
 * private. After that, pumpEvents moves the window's events into the engine's input and pace()
 * sleeps off the rest of a frame, each keeping its own last time on the steady clock.
 */
#include "app/window_frontend.h"

#include <cstdio>
#include <thread>

#include "app/device_input.h"
#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/render/window_events.h"
#include "engine/render/window_platform.h"

namespace app {

std::unique_ptr<WindowFrontend> WindowFrontend::open(const Options& options,
                                                     const std::function<void(const std::string&)>& say) {
    md::DisplayOptions d;
    d.offscreen = options.offscreen;
    std::string problem;
    auto display = md::Display::open(d, problem);
    // Only a failed window gets a second try; a failed offscreen request goes straight to the
    // error below.
    if (!display && !d.offscreen) {
        say(problem + "; rendering offscreen");
        d.offscreen = true;
        display = md::Display::open(d, problem);
    }
    if (!display) {
        say("cannot render: " + problem);
        return nullptr;
    }
    // make_unique cannot reach the private constructor. It gets the caller's options, not `d`, so
    // offscreen() stays false after the fallback.
    return std::unique_ptr<WindowFrontend>(new WindowFrontend(std::move(display), options));
}

// events_ uses *display_, which works because the header declares display_ first and members are
// initialized in that order.
WindowFrontend::WindowFrontend(std::unique_ptr<md::Display> display, const Options& options)
    : display_(std::move(display)),
      events_(std::make_unique<md::WindowEvents>(*display_)),
      tilt_(std::make_unique<TiltStandIn>()),
      stats_(options.stats),
      askedOffscreen_(options.offscreen) {}

// Defined here because the header only declares the classes its unique_ptrs hold, and deleting
// them needs the full types.
WindowFrontend::~WindowFrontend() = default;

bool WindowFrontend::offscreen() const { return askedOffscreen_; }

std::unique_ptr<md::Platform> WindowFrontend::makePlatform(md::Log& log) {
    return std::make_unique<md::WindowPlatform>(log, *display_);
}

bool WindowFrontend::installRenderer(md::Engine& engine) {
    std::string problem;
    auto renderer = md::Renderer::create(engine, *display_, md::RendererOptions{stats_}, problem);
    if (!renderer) {
        engine.log().error("cannot render: " + problem);
        return false;
    }
    if (stats_) std::printf("stats: %s\n", display_->description().c_str());
    // The engine takes ownership of the renderer here.
    engine.addSubsystem(std::move(renderer));
    return true;
}

bool WindowFrontend::pumpEvents(md::Engine& engine, bool feedDevices) {
    if (!feedDevices) {
        // The events are still pumped while a replay plays, into an input of their own, so closing
        // the window is noticed.
        if (!ignored_) ignored_ = std::make_unique<md::Input>();
        bool open = events_->pump(*ignored_);
        ignored_->sample();
        return open;
    }
    bool open = events_->pump(engine.input());
    // This asks the display itself, unlike offscreen(): a run that fell back to offscreen stops
    // here too.
    if (display_->offscreen()) return open;
    auto now = std::chrono::steady_clock::now();
    // The first step counts from construction, because lastPump_ starts at started_. Pumps that
    // returned earlier do not move it.
    float dt = std::chrono::duration<float>(now - lastPump_).count();
    lastPump_ = now;
    if (!gamepad_) gamepad_ = std::make_unique<GamepadControls>(engine);
    gamepad_->apply(events_->gamepad());
    tilt_->apply(engine.input(), events_->gamepad(), dt);
    return open;
}

const std::map<std::string, float>& WindowFrontend::controllerAxes() const {
    static const std::map<std::string, float> none;
    return gamepad_ ? gamepad_->heldAxes() : none;
}

double WindowFrontend::secondsSinceStart() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void WindowFrontend::pace() {
    // With vsync the swap already waits for the screen; the short floor only stops a driver that
    // ignores vsync (a virtual X server) from spinning. Without vsync, 60 frames a second.
    using namespace std::chrono;
    const auto floor =
        duration_cast<steady_clock::duration>(duration<double>(display_->vsync() ? 1.0 / 240 : 1.0 / 60));
    // With a floor of 16.7 ms and the last frame at 100 ms, a call at 105 sleeps until 116.7 and
    // stores 116.7, so oversleeping does not add up. A call at 130 does not sleep and stores 130,
    // so a late frame is not followed by a burst to catch up.
    auto next = lastFrame_ + floor;
    auto now = steady_clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    lastFrame_ = std::max(next, now);
}

}  // namespace app
