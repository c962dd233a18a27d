#pragma once
// The platform of the desktop game with a window: the screen is the window's 16:9 picture, a
// requested resolution resizes the window (and switches full screen), and the cursor is the
// window's.
#include "engine/platform/platform.h"
#include "engine/render/display.h"

namespace md {

class WindowPlatform : public DesktopPlatform {
public:
    WindowPlatform(Log& log, Display& display) : DesktopPlatform(log), display_(display) {}

    void requestResolution(int width, int height, bool fullScreen) override;
    int screenWidth() const override;
    int screenHeight() const override;
    void setCursorVisible(bool visible) override;
    bool supportsImageEffects() const override { return true; }

private:
    Display& display_;
};

}  // namespace md
