// The value tween: turning to an angle about one local axis in scaled time, replacing a tween on
// the same axis, combining tweens on different axes, and the easing curves' ends.
#include <gtest/gtest.h>

#include "packages/valuetween/value_tween.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::Axis;
using pkg::Ease;
using pkg::ValueTween;

namespace {

class ValueTweenTest : public ::testing::Test {
protected:
    TestEngine t;
    GameObject& door = t->createObject("Door");
    Vec3 euler() const { return door.transform().localEulerAngles(); }
};

}  // namespace

TEST_F(ValueTweenTest, TurnsToTheAngleAtAConstantSpeedOverTheDuration) {
    ValueTween::rotateTo(door, Axis::Y, 90, 5, Ease::Linear);
    t.run(1.25);
    EXPECT_NEAR(euler().y, 22.5, 1e-3);
    t.run(1.25);
    EXPECT_NEAR(euler().y, 45, 1e-3);
    EXPECT_TRUE(ValueTween::isTweening(door, Axis::Y));
    t.run(2.5);
    EXPECT_NEAR(euler().y, 90, 1e-3);
    EXPECT_NEAR(euler().x, 0, 1e-3);
    EXPECT_NEAR(euler().z, 0, 1e-3);
    EXPECT_FALSE(ValueTween::isTweening(door));
    t.run(1);
    EXPECT_NEAR(euler().y, 90, 1e-3);
}

TEST_F(ValueTweenTest, EndsExactlyOnTheTargetAngle) {
    // Start angles and targets for which from + (to - from) x 1 misses the target in floats.
    struct Case {
        Axis axis;
        Vec3 start;
        float target;
        float seconds;
        float dt;
    };
    const Case cases[] = {{Axis::Y, {0, 33.3f, 0}, 123.4f, 5, 1.0f / 60},
                          {Axis::X, {-10, 0, 0}, 0.3f, 1, 1.0f / 30},
                          {Axis::Z, {0, 20, 17.7f}, 0.3f, 0.7f, 0.1f}};
    for (const Case& c : cases) {
        door.transform().setLocalEulerAngles(c.start);
        Vec3 want = euler();  // the angles as the tween reads them, with its own axis at the target
        (c.axis == Axis::X ? want.x : c.axis == Axis::Y ? want.y : want.z) = c.target;
        ValueTween::rotateTo(door, c.axis, c.target, c.seconds);
        t.run(c.seconds, c.dt);
        EXPECT_FALSE(ValueTween::isTweening(door)) << pkg::axisName(c.axis);
        EXPECT_EQ(door.transform().localRotation(), md::Quat::euler(want)) << pkg::axisName(c.axis);
    }
}

TEST_F(ValueTweenTest, StandsStillWhileTheTimeScaleIsZero) {
    ValueTween::rotateTo(door, Axis::Y, 90, 5);
    t.run(1);
    t->time().setTimeScale(0);
    t.run(3);
    EXPECT_NEAR(euler().y, 18, 1e-3);
    t->time().setTimeScale(2);
    t.run(1);
    EXPECT_NEAR(euler().y, 54, 1e-3);
}

TEST_F(ValueTweenTest, ASecondTweenOnTheSameAxisReplacesTheFirst) {
    ValueTween::rotateTo(door, Axis::Y, 90, 5);
    t.run(2.5);
    ValueTween::rotateTo(door, Axis::Y, 0, 1);  // from 45, where the first one had got to
    t.run(0.5);
    EXPECT_NEAR(euler().y, 22.5, 1e-3);
    t.run(5);
    EXPECT_NEAR(euler().y, 0, 1e-3);
}

TEST_F(ValueTweenTest, TweensOnDifferentAxesOfOneObjectCombine) {
    door.transform().setLocalEulerAngles({0, 20, 0});
    ValueTween::rotateTo(door, Axis::X, 30, 2);
    ValueTween::rotateTo(door, Axis::Z, 60, 4);
    t.run(1);
    EXPECT_NEAR(euler().x, 15, 1e-3);
    EXPECT_NEAR(euler().y, 20, 1e-3);
    EXPECT_NEAR(euler().z, 15, 1e-3);
    t.run(3);
    EXPECT_NEAR(euler().x, 30, 1e-3);
    EXPECT_NEAR(euler().y, 20, 1e-3);
    EXPECT_NEAR(euler().z, 60, 1e-3);
}

TEST_F(ValueTweenTest, APitchPastTheVerticalDoesNotThrowTheOtherAxesOff) {
    // Read back from the rotation, a pitch of 120 comes out as 60 with heading and roll turned
    // by 180; a tween on another axis must keep working on the angles it was given.
    ValueTween::rotateTo(door, Axis::X, 120, 2);
    ValueTween::rotateTo(door, Axis::Z, 40, 2);
    t.run(2);
    md::Quat want = md::Quat::euler(120, 0, 40);
    EXPECT_LT(md::angleBetween(door.transform().localRotation(), want), 0.01f);
}

TEST_F(ValueTweenTest, TurnsTheShortWayAndAZeroDurationSetsTheAngleAtOnce) {
    door.transform().setLocalEulerAngles({0, -10, 0});  // reads back as 350
    ValueTween::rotateTo(door, Axis::Y, 10, 2);
    t.run(1);
    EXPECT_NEAR(euler().y, 0, 1e-3);
    ValueTween::rotateTo(door, Axis::Z, 45, 0);
    EXPECT_NEAR(euler().z, 45, 1e-3);
}

TEST_F(ValueTweenTest, ATweenOnADestroyedObjectJustEnds) {
    ValueTween::rotateTo(door, Axis::Y, 90, 5);
    t.run(1);
    t->destroy(door);
    t.run(5);
    EXPECT_EQ(t->find("Door"), nullptr);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InOutSine}) {
        EXPECT_NEAR(pkg::ease(e, 0), 0, 1e-6);
        EXPECT_NEAR(pkg::ease(e, 1), 1, 1e-6);
        float previous = 0;
        for (int i = 1; i <= 20; ++i) {
            float v = pkg::ease(e, static_cast<float>(i) / 20);
            EXPECT_GE(v, previous - 1e-6f) << static_cast<int>(e) << " at " << i;
            previous = v;
        }
    }
    EXPECT_NEAR(pkg::ease(Ease::InQuad, 0.5f), 0.25, 1e-6);
    EXPECT_NEAR(pkg::ease(Ease::OutQuad, 0.5f), 0.75, 1e-6);
}
