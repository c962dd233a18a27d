// The desktop platform's window size: a level start's request must not undo the player's resize.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/display.h"
#include "engine/render/window_platform.h"

namespace {

TEST(WindowPlatform, TheSameRequestAgainLeavesAResizedWindowAloneAndANewSizeResizes) {
    md::DisplayOptions options;
    options.offscreen = true;
    std::string problem;
    auto display = md::Display::open(options, problem);
    if (!display) GTEST_SKIP() << "no display: " << problem;
    md::Log log;
    md::WindowPlatform platform(log, *display);
    ASSERT_EQ(display->windowWidth(), 1280);

    display->resize(1600, 900);                   // the player drags the window larger
    platform.requestResolution(1280, 720, true);  // what every level start asks
    EXPECT_EQ(display->windowWidth(), 1600);
    EXPECT_EQ(display->windowHeight(), 900);
    EXPECT_EQ(platform.requestedWidth(), 1280);

    platform.requestResolution(960, 540, false);
    EXPECT_EQ(display->windowWidth(), 960);
    EXPECT_EQ(display->windowHeight(), 540);
}

}  // namespace
