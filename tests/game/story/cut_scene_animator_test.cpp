// CutSceneAnimator and CutSceneAnim: animated objects of a cut scene handed over one to the next
// by the animation events of their clips, and the object lists switched when the last clip ends.
#include "game/story/cut_scene_animator.h"

#include "engine/anim/animator.h"
#include "game/story/cut_scene_anim.h"
#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {

// One second along x; `events` go into the clip.
std::string oneSecondSlide(const std::string& events) {
    return R"({"clips": {"Slide": {"length": 1, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}],
              "events": )" +
           events + R"(}}, "layers": [{"name": "Base", "states": [{"name": "Slide", "clip": "Slide"}]}]})";
}

class CutSceneAnimatorTest : public StoryTest {
protected:
    CutSceneAnimatorTest() {
        addController("Lead", oneSecondSlide(R"([{"time": 0, "op": "Initial"}, {"time": 1, "op": "AnimStop"}])"));
        addController("Follow", oneSecondSlide(R"([{"time": 0, "op": "Initial"}, {"time": 1, "op": "AnimEnd"}])"));
    }
    md::Animator& animator(const std::string& name) { return *object(name).get<md::Animator>(); }
    float x(const std::string& name) { return object(name).transform().position().x; }
};

}  // namespace

TEST_F(CutSceneAnimatorTest, TheFirstClipHandsOverToTheNextWhoseEndSwitchesTheLists) {
    load(plainObject("Gameplay", false) + "," + plainObject("Rig", true), "",
         R"(, {"name": "Lead", "components": [{"type": "Animator", "controller": "Lead"},
               {"type": "CutSceneAnimator", "InitialAnim": true, "AnimToPlay": ["Follower"]}]},
             {"name": "Follower", "components": [{"type": "Animator", "controller": "Follow"},
               {"type": "CutSceneAnimator", "AnimSpeed": 2},
               {"type": "CutSceneAnim", "ObjectToactivate": ["Story/Gameplay"], "ObjectToDeactivate": ["Story/Rig"]}]})");
    t.run(0.5, kFrame);
    // The follower's clip switched it off at its start and waits.
    EXPECT_FALSE(animator("Follower").enabled());
    EXPECT_LT(x("Follower"), 0.05f);
    EXPECT_TRUE(animator("Lead").enabled());
    EXPECT_NEAR(x("Lead"), 0.5f, 0.02f);

    t.run(0.55, kFrame);  // the lead's clip has ended
    EXPECT_FALSE(animator("Lead").enabled());
    EXPECT_TRUE(animator("Follower").enabled());
    EXPECT_FLOAT_EQ(animator("Follower").speed(), 2);
    EXPECT_FALSE(shown("Gameplay"));

    t.run(0.35, kFrame);  // at twice the speed, half a second for the follower's clip
    EXPECT_FALSE(shown("Gameplay"));
    t.run(0.2, kFrame);
    EXPECT_TRUE(shown("Gameplay"));
    EXPECT_FALSE(shown("Rig"));
    EXPECT_NEAR(x("Follower"), 1, 1e-3);
}

TEST_F(CutSceneAnimatorTest, InitialAndAnimStopCalledDirectly) {
    addController("Loop", R"({"clips": {"Idle": {"length": 1, "loop": true}},
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
    load("", "", R"(, {"name": "First", "components": [{"type": "Animator", "controller": "Loop"},
                     {"type": "CutSceneAnimator", "InitialAnim": true, "AnimSpeed": 0.5}]},
                   {"name": "Second", "components": [{"type": "Animator", "controller": "Loop"},
                     {"type": "CutSceneAnimator", "AnimSpeed": 3}]})");
    t.frames(1, kFrame);
    auto& first = *object("First").get<game::CutSceneAnimator>();
    auto& second = *object("Second").get<game::CutSceneAnimator>();
    EXPECT_FLOAT_EQ(animator("First").speed(), 0.5f);  // set at the first frame

    first.Initial();  // the first of a chain keeps running
    EXPECT_TRUE(animator("First").enabled());
    animator("Second").setSpeed(1);
    second.Initial();
    EXPECT_FALSE(animator("Second").enabled());
    EXPECT_FLOAT_EQ(animator("Second").speed(), 3);

    animator("Second").setEnabled(true);
    first.AnimStop();  // nothing follows it: only its own controller stops
    EXPECT_FALSE(animator("First").enabled());
    EXPECT_TRUE(animator("Second").enabled());
}
