#pragma once
// The platform of the desktop game with a window: the screen is the window's 16:9 picture, a
// requested resolution resizes the window when it differs from the last one asked for (so a
// window the player resized keeps its size at each level start), and the cursor is the window's. Full screen stays
// the player's choice (F11): a phone game asks for full screen as a matter of course, and on a
// desktop that would take the whole screen at every level start. The request is still recorded,
// so scripts read back what they asked for.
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
