// The cross-platform input package: on-screen controls holding virtual axes, their return to
// neutral, and the keyboard feeding the same axes on a machine without touch.
#include <gtest/gtest.h>

#include "packages/crossinput/axis_touch_button.h"
#include "packages/crossinput/cross_input.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

// Three controls on the reference screen: the gas pedal on the right, two steering arrows on the left.
const char* kControls = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "RectTransform", "anchoredPosition": [400, 0], "size": [200, 200]},
        {"type": "Image"}, {"type": "AxisTouchButton", "axisName": "Accelerate", "axisValue": 1}]},
    {"name": "LeftArrow", "components": [{"type": "RectTransform", "anchoredPosition": [-450, 0], "size": [150, 150]},
        {"type": "Image"}, {"type": "AxisTouchButton", "axisName": "Horizontal", "axisValue": -1}]},
    {"name": "RightArrow", "components": [{"type": "RectTransform", "anchoredPosition": [-250, 0], "size": [150, 150]},
        {"type": "Image"}, {"type": "AxisTouchButton", "axisName": "Horizontal", "axisValue": 1}]}]}]})";

// Screen pixels of a point given from the canvas centre.
Vec2 at(float dx) { return {640 + dx, 360}; }
const Vec2 kGas = at(400), kLeft = at(-450), kRight = at(-250);

class CrossInputTest : public ::testing::Test {
protected:
    void SetUp() override { t.load(kControls); }
    void touch(int finger, TouchPhase phase, Vec2 where) {
        t->input().queueTouch(finger, phase, where);
        t.frames(1);
    }
    void key(Key k, bool down) {
        t->input().queueKey(k, down);
        t.frames(1);
    }
    float axis(const char* name) { return cross().axis(name); }
    pkg::CrossInput& cross() { return pkg::CrossInput::of(t.engine()); }
    pkg::AxisTouchButton& gas() { return *t->find("Canvas/Gas")->get<pkg::AxisTouchButton>(); }

    TestEngine t;
};

}  // namespace

TEST_F(CrossInputTest, AControlHoldsItsAxisWhilePressedAndTheNeutralResetDropsIt) {
    EXPECT_EQ(axis("Accelerate"), 0);
    touch(1, TouchPhase::Began, kGas);
    EXPECT_EQ(axis("Accelerate"), 1);
    EXPECT_TRUE(cross().axisHeld("Accelerate"));
    touch(1, TouchPhase::Ended, kGas);
    EXPECT_EQ(axis("Accelerate"), 0);

    // Reset while the finger still rests on the pedal: neutral at once, and lifting the finger
    // afterwards changes nothing.
    touch(1, TouchPhase::Began, kGas);
    gas().returnToNeutral();
    EXPECT_EQ(axis("Accelerate"), 0);
    EXPECT_FALSE(cross().axisHeld("Accelerate"));
    t.frames(3);
    EXPECT_EQ(axis("Accelerate"), 0);
    touch(1, TouchPhase::Ended, kGas);
    EXPECT_EQ(axis("Accelerate"), 0);
    // The next press drives it again.
    touch(2, TouchPhase::Began, kGas);
    EXPECT_EQ(axis("Accelerate"), 1);
}

TEST_F(CrossInputTest, ControlsOnOneAxisAddUpAndCancel) {
    touch(1, TouchPhase::Began, kLeft);
    touch(2, TouchPhase::Began, kRight);
    EXPECT_EQ(axis("Horizontal"), 0);
    touch(2, TouchPhase::Ended, kRight);
    EXPECT_EQ(axis("Horizontal"), -1);
    // A finger sliding off the arrow keeps holding it until it lifts, as a held button does.
    touch(1, TouchPhase::Moved, at(0));
    EXPECT_EQ(axis("Horizontal"), -1);
    touch(1, TouchPhase::Ended, at(0));
    EXPECT_EQ(axis("Horizontal"), 0);
}

TEST_F(CrossInputTest, TheKeyboardFeedsTheVirtualAxesWhileNoControlHoldsThem) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {Key::Left, "Horizontal", -1}, {Key::Right, "Horizontal", 1}, {Key::A, "Horizontal", -1},
        {Key::D, "Horizontal", 1},     {Key::Up, "Vertical", 1},      {Key::S, "Vertical", -1},
        {Key::W, "Accelerate", 1},     {Key::Up, "Accelerate", 1},    {Key::S, "Brake", 1},
        {Key::Down, "Brake", 1},
    };
    for (const Case& c : cases) {
        key(c.key, true);
        EXPECT_EQ(axis(c.axis), c.value) << keyName(c.key) << " on " << c.axis;
        key(c.key, false);
        EXPECT_EQ(axis(c.axis), 0) << keyName(c.key) << " on " << c.axis;
    }
    // An on-screen control that holds the axis wins over the keyboard.
    key(Key::D, true);
    touch(1, TouchPhase::Began, kLeft);
    EXPECT_EQ(axis("Horizontal"), -1);
    touch(1, TouchPhase::Ended, kLeft);
    EXPECT_EQ(axis("Horizontal"), 1);
}

TEST_F(CrossInputTest, AControlLetsGoOfItsAxisWhenItsSceneIsLeft) {
    touch(1, TouchPhase::Began, kGas);
    ASSERT_EQ(axis("Accelerate"), 1);
    t.load(R"({"objects": [{"name": "Empty"}]})", "Next");
    EXPECT_EQ(axis("Accelerate"), 0);
    touch(1, TouchPhase::Ended, kGas);
    EXPECT_EQ(axis("Accelerate"), 0);
}
