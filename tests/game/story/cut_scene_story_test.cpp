// CutSceneStory: subtitles one after another, the last left on screen while the object lists
// switch, and a line index that survives the panel being switched off and on.
#include "game/story/cut_scene_story.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {

class CutSceneStoryTest : public StoryTest {
protected:
    // The panel "Subtitles" typing into "Line"; "Gameplay" hidden and "Rig" shown until the end.
    void start(const std::string& story) {
        load(textObject("Line") + "," + plainObject("Gameplay", false) + "," + plainObject("Rig", true) +
             R"(, {"name": "Subtitles", "components": [{"type": "CutSceneStory", "txt": "Story/Line", "Story": )" +
             story + R"(, "ObjectsToActivate": ["Story/Gameplay"], "ObjectsToDeActivate": ["Story/Rig"]}]})");
    }
    game::CutSceneStory& presenter() { return *storyObject("Subtitles").get<game::CutSceneStory>(); }
    void restart() {
        storyObject("Subtitles").setActive(false);
        storyObject("Subtitles").setActive(true);
    }
};

}  // namespace

TEST_F(CutSceneStoryTest, LinesAreClearedBetweenAndTheLastStaysWhileTheListsSwitchWithoutAHold) {
    start(R"(["ab", "c"])");
    EXPECT_EQ(text("Line").text, "a");
    expectChanges(watch(text("Line"), 1.1), {{at(3), "ab"}, {at(6 + 60), "c"}});
    EXPECT_FALSE(shown("Gameplay"));
    t.frames(2, kFrame);  // 68 frames: one short of the last character's wait
    EXPECT_FALSE(shown("Gameplay"));
    EXPECT_TRUE(shown("Rig"));
    t.frames(1, kFrame);
    EXPECT_TRUE(shown("Gameplay"));
    EXPECT_FALSE(shown("Rig"));
    t.run(2, kFrame);
    EXPECT_EQ(text("Line").text, "c");
    EXPECT_EQ(presenter().CurrentIndex, 2);
}

TEST_F(CutSceneStoryTest, AnInterruptedLineIsTypedAgainAfterWhatTheTextStillShows) {
    start(R"(["abc", "de"])");
    t.frames(3, kFrame);
    ASSERT_EQ(text("Line").text, "ab");
    restart();  // the line had not been finished, so the index still names it
    EXPECT_EQ(presenter().CurrentIndex, 0);
    EXPECT_EQ(text("Line").text, "aba");
    t.run(0.5, kFrame);
    EXPECT_EQ(text("Line").text, "ababc");
    EXPECT_EQ(presenter().CurrentIndex, 1);
    restart();  // during the hold: the next line follows what is on screen
    EXPECT_EQ(text("Line").text, "ababcd");
    t.run(0.5, kFrame);
    EXPECT_EQ(text("Line").text, "ababcde");
    EXPECT_TRUE(shown("Gameplay"));
}

TEST_F(CutSceneStoryTest, WithNoLineLeftNothingIsTypedAndTheListsAreNotSwitchedAgain) {
    for (const char* story : {R"(["x"])", "[]"}) {
        SCOPED_TRACE(story);
        start(story);
        t.run(0.5, kFrame);
        storyObject("Gameplay").setActive(false);
        storyObject("Rig").setActive(true);
        const std::string before = text("Line").text;
        restart();
        t.run(2, kFrame);
        EXPECT_EQ(text("Line").text, before);
        EXPECT_FALSE(shown("Gameplay"));
        EXPECT_TRUE(shown("Rig"));
    }
}
