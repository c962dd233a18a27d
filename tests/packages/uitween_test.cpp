// The UI open/close tween: each play flips a panel between its opened and its closed pose.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "packages/uitween/panel_tween.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

class PanelTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [10, 20], "size": [400, 300]},
                {"type": "PanelTween", "duration": 0.5, "closedOffset": [0, -200], "closedScale": [0.2, 0],
                 "easing": "Linear"}]}]}]})");
        panel = t->find("Canvas/Panel");
        tween = panel->get<pkg::PanelTween>();
    }
    Vec2 position() const { return panel->get<RectTransform>()->anchoredPosition; }
    Vec3 scale() const { return panel->transform().localScale(); }
    void expectPose(Vec2 p, Vec3 s) {
        // Exactly, not nearly: a panel that ends a hair off its pose shows a seam.
        EXPECT_EQ(position(), p);
        EXPECT_EQ(scale().x, s.x);
        EXPECT_EQ(scale().y, s.y);
        EXPECT_EQ(scale().z, s.z);
    }

    TestEngine t;
    GameObject* panel = nullptr;
    pkg::PanelTween* tween = nullptr;
    const Vec2 kOpened{10, 20}, kClosed{10, -180};
};

}  // namespace

TEST_F(PanelTweenTest, PlayingTwiceFlipsOpenAndBackToTheFirstPoseExactly) {
    expectPose(kClosed, {0.2f, 0, 1});  // authored opened, starts closed
    tween->play();
    t.run(0.25);
    EXPECT_NEAR(position().y, -80, 1);
    EXPECT_NEAR(scale().x, 0.6f, 0.02f);
    t.run(0.3);  // frames of 1/60 s do not add up to 0.5 exactly
    expectPose(kOpened, {1, 1, 1});
    EXPECT_TRUE(tween->isOpen());
    EXPECT_FALSE(tween->isRunning());
    tween->play();
    t.run(0.6);
    expectPose(kClosed, {0.2f, 0, 1});
    EXPECT_FALSE(tween->isOpen());
}

TEST_F(PanelTweenTest, APlayWhileRunningTurnsBackFromWhereItIs) {
    tween->play();
    t.run(0.25);
    float halfway = position().y;
    tween->play();
    t.run(0.125);
    EXPECT_LT(position().y, halfway);
    t.run(0.2);
    expectPose(kClosed, {0.2f, 0, 1});
}

TEST_F(PanelTweenTest, RunsOnRealTimeUnlessToldToFollowTheTimeScale) {
    t->time().setTimeScale(0);  // a pause panel opens while the game stands still
    tween->play();
    t.run(0.6);
    expectPose(kOpened, {1, 1, 1});

    tween->ignoreTimeScale = false;
    tween->play();
    t.run(0.6);
    expectPose(kOpened, {1, 1, 1});
    t->time().setTimeScale(1);
    t.run(0.6);
    expectPose(kClosed, {0.2f, 0, 1});
}
