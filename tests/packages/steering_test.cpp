// The on-screen steering wheel: turned by dragging round its centre, held at its maximum angle,
// returning to the centre at its own speed once let go, and following a named axis while free.
#include <gtest/gtest.h>

#include <cmath>

#include "packages/crossinput/cross_input.h"
#include "packages/steering/steering_wheel.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

constexpr float kFrame = 1.0f / 64;

class SteeringWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Wheel", "components": [{"type": "RectTransform", "size": [260, 260]}, {"type": "Image"},
                {"type": "SteeringWheel", "maxAngle": 180, "returnSpeed": 180}]}]}]})");
        wheel = t->find("Canvas/Wheel")->get<pkg::SteeringWheel>();
    }
    // The screen point 100 units from the wheel's centre (the canvas centre) at `degrees`,
    // counter-clockwise from the right.
    static Vec2 round(float degrees) {
        float r = degrees * 3.14159265f / 180;
        return {640 + 100 * std::cos(r), 360 - 100 * std::sin(r)};
    }
    void touch(int finger, TouchPhase phase, Vec2 where) {
        t->input().queueTouch(finger, phase, where);
        t.frames(1, kFrame);
    }
    // Drags finger 1 from `from` to `to` degrees in steps of 15.
    void drag(float from, float to) {
        float step = to > from ? 15.0f : -15.0f;
        for (float a = from + step; step > 0 ? a <= to : a >= to; a += step) touch(1, TouchPhase::Moved, round(a));
    }

    TestEngine t;
    pkg::SteeringWheel* wheel = nullptr;
};

}  // namespace

TEST_F(SteeringWheelTest, DraggingTurnsItUpToItsMaximumAndBackFromThere) {
    touch(1, TouchPhase::Began, round(0));
    EXPECT_TRUE(wheel->held());
    drag(0, -90);  // a quarter turn clockwise on the screen: half way to the right
    EXPECT_NEAR(wheel->value(), 0.5f, 1e-4);
    // The object shows the turn: clockwise on the screen for a right turn.
    EXPECT_NEAR(std::remainder(t->find("Canvas/Wheel")->transform().localEulerAngles().z, 360.0f), -90, 1e-3);
    drag(-90, -360);  // on past the maximum: the wheel stops there
    EXPECT_NEAR(wheel->angle(), 180, 1e-3);
    EXPECT_EQ(wheel->value(), 1);
    drag(-360, -315);  // back 45 degrees turns it back at once, from the maximum
    EXPECT_NEAR(wheel->value(), 0.75f, 1e-4);
    drag(-315, 45);  // all the way round the other way: full left
    EXPECT_EQ(wheel->value(), -1);
}

TEST_F(SteeringWheelTest, LetGoItReturnsToTheCentreAtItsSpeedInScaledTime) {
    touch(1, TouchPhase::Began, round(0));
    drag(0, -90);
    touch(1, TouchPhase::Ended, round(-90));
    EXPECT_FALSE(wheel->held());
    float start = wheel->angle();
    t.run(0.25, kFrame);
    EXPECT_NEAR(wheel->angle(), start - 45, 1e-3);
    t->time().setTimeScale(0);
    t.run(1, kFrame);
    EXPECT_NEAR(wheel->angle(), start - 45, 1e-3);
    t->time().setTimeScale(1);
    t.run(1, kFrame);  // arrives and stays: no overshoot to the left
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_EQ(wheel->value(), 0);
}

TEST_F(SteeringWheelTest, OnlyTheFirstFingerOnItSteers) {
    touch(1, TouchPhase::Began, round(0));
    touch(2, TouchPhase::Began, round(180));
    touch(2, TouchPhase::Moved, round(90));  // would be a right turn of 90 degrees
    EXPECT_EQ(wheel->angle(), 0);
    touch(2, TouchPhase::Ended, round(90));
    EXPECT_TRUE(wheel->held());
    drag(0, 30);
    EXPECT_NEAR(wheel->value(), -30.0f / 180, 1e-4);
}

TEST_F(SteeringWheelTest, NamedAFollowAxisItTurnsWithThatAxisUntilAFingerTakesIt) {
    auto& cross = pkg::CrossInput::of(t.engine());
    const auto stick = cross.newSource();
    cross.holdAxis("Horizontal", stick, 0.5f);
    t.run(1, kFrame);
    EXPECT_EQ(wheel->angle(), 0) << "no follow axis named: the axis is not the wheel's";

    wheel->followAxis = "Horizontal";
    wheel->followSpeed = 360;
    t.run(0.125, kFrame);
    EXPECT_NEAR(wheel->angle(), 45, 1e-3) << "at its follow speed";
    t.run(1, kFrame);
    EXPECT_NEAR(wheel->value(), 0.5f, 1e-4) << "and no further than the axis asks";
    // A finger on the wheel steers it, whatever the axis says: a quarter turn back to the left
    // brings it from where the axis left it to the centre, and there it stays while held.
    touch(1, TouchPhase::Began, round(0));
    drag(0, 90);
    t.run(0.5, kFrame);
    EXPECT_NEAR(wheel->angle(), 0, 1e-3);
    touch(1, TouchPhase::Ended, round(90));
    cross.releaseAxis("Horizontal", stick);
    t.run(1, kFrame);
    EXPECT_EQ(wheel->angle(), 0) << "the axis let go, back to the centre";
}
