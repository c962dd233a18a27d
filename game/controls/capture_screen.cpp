#include "game/controls/capture_screen.h"

#include <string>

#include "engine/graphics/graphics.h"
#include "game/common/settings_keys.h"

namespace game {
namespace {

constexpr int kSuperSize = 4;

}  // namespace

void CaptureScreen::start() { num = settings().getInt(keys::kScreenshot, keys::kScreenshotDefault); }

void CaptureScreen::update() {
    if (captureOnTap && input().primaryPointerDown()) takeScreenshot();
    if (input().keyDown(md::Key::K)) takeScreenshot();
}

void CaptureScreen::takeScreenshot() {
    // The name is made of the number only, so it cannot point out of the data folder.
    const std::string file = "Screenshot" + std::to_string(num) + ".png";
    md::captureScreenshot(engine(), platform().dataFolder() / file, kSuperSize);
    ++num;
    settings().setInt(keys::kScreenshot, num);
}

}  // namespace game
