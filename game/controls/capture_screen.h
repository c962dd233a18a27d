#pragma once
// Saves a numbered screenshot at four times the screen's size for every tap or click and every
// press of K ("Screenshot<n>.png" in the app's data folder). `captureOnTap` off leaves taps alone,
// for a camera whose screen the player also plays on: then only K takes a shot. The next number is kept in the stored
// setting "Screenshot", so later runs never overwrite earlier shots. Without a renderer (headless
// runs) the shot is skipped with a warning in the log, and the number still moves on.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CaptureScreen : public md::Behaviour {
public:
    int num = 0;  // number of the next screenshot
    bool captureOnTap = true;

    void start() override;
    void update() override;

    static void reflect(md::Reflector<CaptureScreen>& r) {
        r.state<&CaptureScreen::num>("num").field<&CaptureScreen::captureOnTap>("captureOnTap");
    }

private:
    void takeScreenshot();
};

}  // namespace game
