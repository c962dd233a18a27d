// CutSceneAnimEvent and CutSceneStopAnim: a float parameter set, and a clip frozen, a set time of
// scaled game time after the first frame.
#include "game/story/cut_scene_anim_event.h"

#include "engine/anim/animator.h"
#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {

// The clip moves its object one unit a second along x for ten seconds, so x tells how long the
// clip has played. "Blend" starts at 0 and drives nothing, which leaves the component under test
// as the only thing that changes it.
class CutSceneAnimEventTest : public StoryTest {
protected:
    CutSceneAnimEventTest() {
        addController("Slide", R"({"parameters": [{"name": "Blend", "type": "float", "default": 0}],
            "clips": {"Slide": {"length": 10, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [10, [10, 0, 0]]]}]}},
            "layers": [{"name": "Base", "states": [{"name": "Slide", "clip": "Slide"}]}]})");
    }
    md::Animator& animator(const std::string& name) { return *object(name).get<md::Animator>(); }
};

}  // namespace

TEST_F(CutSceneAnimEventTest, TheParameterIsSetAfterTheWait) {
    load("", "", R"(, {"name": "Crane", "components": [{"type": "Animator", "controller": "Slide"},
                     {"type": "CutSceneAnimEvent", "EventName": "Blend", "Value": 0.7, "WaitTime": 2}]})");
    t.frames(1, kFrame);
    // The checks stand at 1.95 and 2.05 s after the first frame, on either side of the wait, so
    // they do not depend on the exact frame it ends in.
    t.run(1.95, kFrame);
    EXPECT_FLOAT_EQ(animator("Crane").getFloat("Blend"), 0);
    t.run(0.1, kFrame);
    EXPECT_FLOAT_EQ(animator("Crane").getFloat("Blend"), 0.7f);
}

TEST_F(CutSceneAnimEventTest, TheFreezeCountsScaledTimeAndHoldsThePose) {
    load("", "", R"(, {"name": "Boom", "components": [{"type": "Animator", "controller": "Slide"},
                     {"type": "CutSceneStopAnim", "TimeToStop": 1}]})");
    t.frames(1, kFrame);
    t.run(0.5, kFrame);
    t->time().setTimeScale(0);  // a paused game delays the freeze
    t.run(1, kFrame);
    t->time().setTimeScale(1);
    // This makes 0.95 s of scaled time but 1.95 s of frames, so a freeze that counted unscaled
    // time would have come already.
    t.run(0.45, kFrame);
    EXPECT_FLOAT_EQ(animator("Boom").speed(), 1);
    t.run(0.1, kFrame);
    EXPECT_FLOAT_EQ(animator("Boom").speed(), 0);
    // The pose is held by a speed of 0; the animator itself stays switched on.
    EXPECT_TRUE(animator("Boom").enabled());
    float frozenAt = object("Boom").transform().position().x;
    // One second at one unit a second gives x = 1, with room for the few frames around the stop.
    EXPECT_NEAR(frozenAt, 1, 0.05f);
    t.run(1, kFrame);
    EXPECT_FLOAT_EQ(object("Boom").transform().position().x, frozenAt);
}
