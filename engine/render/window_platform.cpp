#include "engine/render/window_platform.h"

#include "engine/render/letterbox.h"

namespace md {

void WindowPlatform::requestResolution(int width, int height, bool fullScreen) {
    // Every level start asks for the size the window opened with: asked again, it would snap a
    // window the player has resized back. Only a new size resizes.
    const bool newSize = width != requestedWidth() || height != requestedHeight();
    DesktopPlatform::requestResolution(width, height, fullScreen);
    // A full-screen window keeps the size of the screen.
    if (newSize && !display_.fullScreen()) display_.resize(width, height);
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
