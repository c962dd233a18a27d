#include "engine/render/display.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace md {
namespace {

bool hasWindowSystem() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL's drivers that draw nowhere: fine for offscreen rendering, not for a window.
bool drawsNowhere(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string& problem) {
    std::unique_ptr<Display> d(new Display());
    if (!d->create(options, problem)) return nullptr;
    return d;
}

bool Display::create(const DisplayOptions& options, std::string& problem) {
    offscreen_ = options.offscreen;
    // Without a window system an offscreen run needs SDL's offscreen driver (EGL); a driver the
    // user chose through SDL_VIDEODRIVER is left alone.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (offscreen_ && !hasWindowSystem() && !(chosen && *chosen)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreen_ && drawsNowhere(driver)) {
        problem = hasWindowSystem() ? std::string("the video driver \"") + driver + "\" cannot show a window"
                                    : "no display (DISPLAY is not set)";
        return false;
    }
    // Loaded once for the process and never unloaded (SDL otherwise unloads it with the last GL
    // window); see the destructor.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        problem = std::string("cannot load OpenGL: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags =
        SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        problem = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    vsync_ = options.vsync && !offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    if (offscreen_) SDL_GL_SetSwapInterval(0);
    std::string missing;
    if (!gl_.load(missing)) {
        problem = "the OpenGL driver lacks " + missing;
        return false;
    }
    return true;
}

Display::~Display() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // The video system and the GL library stay up until the process ends: unloading the GL driver
    // would make its allocations for the life of the process show as leaks of a library that is gone.
}

std::string Display::description() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    auto text = [this](GLenum what) {
        const GLubyte* s = gl_.GetString ? gl_.GetString(what) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return std::string(driver ? driver : "?") + " video, OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

int Display::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Display::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Display::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Display::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Display::resize(int width, int height) {
    if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

bool Display::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Display::setFullScreen(bool on) {
    if (offscreen_ || on == fullScreen()) return;
    // The desktop's own mode: no mode switch, the letterbox keeps the picture 16:9.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Display::setCursorVisible(bool visible) {
    if (!offscreen_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Display::present() { SDL_GL_SwapWindow(window_); }

}  // namespace md
