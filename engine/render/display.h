#pragma once
// The window and its OpenGL 3.3 core context. A visible window is resizable, starts at the size
// asked for and can go full screen; an offscreen one is never shown (with no X or Wayland
// display it uses SDL's offscreen driver, which still gives a real GL context). The context is
// current on the thread that opened the display for as long as the display lives, so it must
// outlive everything that holds GL objects.
#include <memory>
#include <string>

#include "engine/render/gl_api.h"

struct SDL_Window;

namespace md {

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool vsync = true;
    std::string title = "missiondrive";
};

class Display {
public:
    // Null with `problem` when there is no display to open a window on, or no GL 3.3 context.
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string& problem);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const GlApi& gl() const { return gl_; }
    bool offscreen() const { return offscreen_; }
    bool vsync() const { return vsync_; }
    // The video driver and GL renderer, for one line in the log.
    std::string description() const;

    // In pixels of the GL drawable (which can differ from window points on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;

    void resize(int width, int height);
    bool fullScreen() const;
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!fullScreen()); }
    void setCursorVisible(bool visible);

    // Shows the drawn frame; with vsync this waits for the screen's refresh.
    void present();

private:
    Display() = default;
    bool create(const DisplayOptions& options, std::string& problem);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
    GlApi gl_;
};

}  // namespace md
