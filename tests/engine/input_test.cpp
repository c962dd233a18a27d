// Input for the frame: keys, named axes, touches and the mouse as the UI sees them, and the
// platform code the game asks for.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

using namespace md;

TEST(Input, AKeyGoesDownAndUpInTheFramesItsEventsAreSampledIn) {
    Input in;
    in.queueKey(Key::W, true);
    in.sample();
    EXPECT_TRUE(in.key(Key::W) && in.keyDown(Key::W) && !in.keyUp(Key::W));
    in.sample();
    EXPECT_TRUE(in.key(Key::W) && !in.keyDown(Key::W));
    // Tapped within one frame: went down and up, not held.
    in.queueKey(Key::Space, true);
    in.queueKey(Key::Space, false);
    in.queueKey(Key::W, false);
    in.sample();
    EXPECT_TRUE(in.keyDown(Key::Space) && in.keyUp(Key::Space) && !in.key(Key::Space));
    EXPECT_TRUE(in.keyUp(Key::W) && !in.key(Key::W));
    in.queueKey(Key::E, true);
    in.releaseAll();  // the window lost focus
    in.sample();
    in.sample();
    EXPECT_FALSE(in.key(Key::E));
}

TEST(Input, NamedAxesReadTheirKeysAndOppositeKeysCancel) {
    Input in;
    in.defineAxis({"Pedal", {Key::Q}, {}});
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical, pedal;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{Key::D}, 1, 0, 0},
        {{Key::Left}, -1, 0, 0},
        {{Key::A, Key::D}, 0, 0, 0},
        {{Key::W, Key::Up}, 0, 1, 0},  // two keys for one side still read 1
        {{Key::S, Key::Q}, 0, -1, 1},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) in.queueKey(k, true);
        in.sample();
        EXPECT_EQ(in.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(in.axis("Vertical"), c.vertical);
        EXPECT_EQ(in.axis("Pedal"), c.pedal);
        in.releaseAll();
        in.sample();
    }
    EXPECT_EQ(in.axis("NoSuchAxis"), 0);
    in.queueKey(Key::Space, true);
    in.sample();
    EXPECT_TRUE(in.button("Jump") && in.buttonDown("Jump"));
}

TEST(Input, TouchesReportTheirPhasesAndBecomePointersForTheUi) {
    Input in;
    in.queueTouch(4, TouchPhase::Began, {10, 20});
    in.sample();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.primaryPointerDown());
    in.sample();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.primaryPointerDown());
    in.queueTouch(4, TouchPhase::Moved, {30, 20});
    in.queueTouch(5, TouchPhase::Moved, {0, 0});  // never began: no news
    in.sample();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    in.queueTouch(4, TouchPhase::Ended, {31, 20});
    in.sample();
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_TRUE(in.pointers()[0].wentUp && !in.pointers()[0].held);
    EXPECT_FLOAT_EQ(in.pointers()[0].position.x, 31);
    in.sample();
    EXPECT_TRUE(in.touches().empty() && in.pointers().empty());

    // A tap within one frame still reaches the UI as a down and an up.
    in.queueTouch(6, TouchPhase::Began, {5, 5});
    in.queueTouch(6, TouchPhase::Ended, {5, 5});
    in.sample();
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_TRUE(in.pointers()[0].wentDown && in.pointers()[0].wentUp);

    // The mouse: its press lands where the cursor moved first; a cancelled touch gives no click.
    in.queueMouseMove({100, 50});
    in.queueMouseButton(0, true);
    in.queueTouch(7, TouchPhase::Began, {1, 1});
    in.sample();
    ASSERT_EQ(in.pointers().size(), 2u);
    EXPECT_EQ(in.pointers()[0].id, Input::kMousePointer);
    EXPECT_FLOAT_EQ(in.pointers()[0].position.x, 100);
    EXPECT_TRUE(in.mouseButtonDown(0));
    in.releaseAll();
    in.sample();
    EXPECT_TRUE(in.mouseButtonUp(0));
    ASSERT_EQ(in.pointers().size(), 2u);
    EXPECT_TRUE(in.pointers()[1].cancelled);
}

TEST(Platform, ReportsADeviceUnlessATestAsksForTheDesktopEditorCodes) {
    Log log;
    Platform p(log);
    EXPECT_FALSE(p.isDesktopEditor());  // the desktop build takes the device paths
    for (int code : {0, 7}) {
        p.setPlatformCode(code);
        EXPECT_TRUE(p.isDesktopEditor()) << code;
    }
    p.setPlatformCode(platform_code::kDevice);
    EXPECT_FALSE(p.isDesktopEditor());
}
