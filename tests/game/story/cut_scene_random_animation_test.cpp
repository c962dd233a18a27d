// CutSceneRandomAnimation: "Counter" changes every 7 s to another value from 1 to 4; from 0 it
// gets its first value at once.
#include "game/story/cut_scene_random_animation.h"

#include <set>

#include "engine/anim/animator.h"
#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {

// Gives a dancer a controller whose int parameter "Counter" starts at a chosen value. Its one
// looping clip never reads the parameter, so what counter() returns changes only through the
// component.
class CutSceneRandomAnimationTest : public StoryTest {
protected:
    // The start value goes in as the parameter's default, so it is in place before the component's
    // routine first reads it.
    void start(int counterAtStart) {
        addController("Dance", R"({"parameters": [{"name": "Counter", "type": "int", "default": )" +
                                   std::to_string(counterAtStart) + R"(}],
            "clips": {"Idle": {"length": 1, "loop": true}},
            "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
        load("", "", R"(, {"name": "Dancer", "components": [{"type": "Animator", "controller": "Dance"},
                         {"type": "CutSceneRandomAnimation"}]})");
    }
    int counter() { return object("Dancer").get<md::Animator>()->getInteger("Counter"); }
};

}  // namespace

TEST_F(CutSceneRandomAnimationTest, FromAValueNothingChangesForSevenSecondsThenItBecomesAnother) {
    start(3);
    t.frames(1, kFrame);
    // The checks at 6.95 and 7.05 s enclose the change without depending on its exact frame.
    t.run(6.95, kFrame);
    EXPECT_EQ(counter(), 3);
    t.run(0.1, kFrame);
    EXPECT_NE(counter(), 3);
    EXPECT_GE(counter(), 1);
    EXPECT_LE(counter(), 4);
}

TEST_F(CutSceneRandomAnimationTest, FromZeroTheFirstValueComesAtTheFirstFrame) {
    start(0);
    t.frames(1, kFrame);
    EXPECT_GE(counter(), 1);
    EXPECT_LE(counter(), 4);
    // The routine has started over and read the new value, which it will wait 7 s on.
    EXPECT_EQ(object("Dancer").get<game::CutSceneRandomAnimation>()->Previous, counter());
}

TEST_F(CutSceneRandomAnimationTest, EveryChangeIsToAnotherValueInOneToFourEverySevenSeconds) {
    start(0);
    t.frames(1, kFrame);
    // The first value has arrived in the frame just run, so the seven seconds to the first counted
    // change start here.
    int last = counter();
    double lastChange = t->time().time();
    std::set<int> seen{last};
    int changes = 0;
    // 60 * 7 * 40 frames are 280 s, room for 40 changes; the 30 extra frames give half a second of
    // slack, far short of a 41st change at about 287 s.
    for (int frame = 0; frame < 60 * 7 * 40 + 30; ++frame) {
        t.frames(1, 1.0f / 60);
        int now = counter();
        if (now == last) continue;
        ++changes;
        EXPECT_GE(now, 1);
        EXPECT_LE(now, 4);
        // Measured from the change before, not from the start, so the tolerance of a little over
        // one frame applies to each gap and lateness does not add up.
        EXPECT_NEAR(t->time().time() - lastChange, 7, 0.02);
        seen.insert(now);
        last = now;
        lastChange = t->time().time();
    }
    // A change to the same value would not show as a change, and would break the 7 s spacing.
    EXPECT_EQ(changes, 40);
    // The set holds the first value and the 40 that followed, enough draws for all four to turn
    // up.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(CutSceneRandomAnimationTest, RandomNumNeverGivesThePreviousValue) {
    // The start value plays no part: the method is called directly and takes the previous value as
    // its argument.
    start(3);
    auto& random = *object("Dancer").get<game::CutSceneRandomAnimation>();
    // 0 lies outside the range, so erasing it removes nothing and all four values are expected;
    // for 3 they are 1, 2 and 4.
    for (int previous = 0; previous <= 4; ++previous) {
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) drawn.insert(random.Random_Num(previous));
        std::set<int> expected{1, 2, 3, 4};
        expected.erase(previous);
        EXPECT_EQ(drawn, expected) << previous;
    }
}

TEST_F(CutSceneRandomAnimationTest, AControllerWithoutCounterIsLeftAloneWithAWarning) {
    addController("Plain", R"({"clips": {"Idle": {"length": 1, "loop": true}},
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
    load("", "", R"(, {"name": "Dancer", "components": [{"type": "Animator", "controller": "Plain"},
                     {"type": "CutSceneRandomAnimation"}]})");
    // Eight seconds go past a full period, so a routine that kept trying would have warned more
    // than once.
    t.run(8, kFrame);
    EXPECT_EQ(t.log().count("CutSceneRandomAnimation on \"Dancer\": the animation controller has no int parameter "
                            "\"Counter\""),
              1);
    EXPECT_FALSE(object("Dancer").get<game::CutSceneRandomAnimation>()->isRoutineRunning("Change_Anim"));
}
