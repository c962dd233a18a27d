#include "engine/render/window_platform.h"

#include "engine/render/letterbox.h"

namespace md {

void WindowPlatform::requestResolution(int width, int height, bool fullScreen) {
    DesktopPlatform::requestResolution(width, height, fullScreen);
    // A full-screen window keeps the size of the screen.
    if (!display_.fullScreen()) display_.resize(width, height);
}

int WindowPlatform::screenWidth() const { return letterbox(display_.drawableWidth(), display_.drawableHeight()).width; }

int WindowPlatform::screenHeight() const {
    return letterbox(display_.drawableWidth(), display_.drawableHeight()).height;
}

void WindowPlatform::setCursorVisible(bool visible) {
    DesktopPlatform::setCursorVisible(visible);
    display_.setCursorVisible(visible);
}

}  // namespace md
