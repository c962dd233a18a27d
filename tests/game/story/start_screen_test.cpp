// Start_Screen: the level's opening narration, lines typed one under the other from the moment
// the panel is enabled, then the fade object.
#include "game/story/start_screen.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;
using game::GameManager;

namespace {

class StartScreenTest : public StoryTest {
protected:
    // The panel "Narration" typing into "Lines"; "Fade" hidden. `active`: the panel at load.
    void start(const std::string& fields, const std::string& levelStory, bool active = true) {
        load(
            textObject("Lines") + "," + plainObject("Fade", false) + R"(, {"name": "Narration", "active": )" +
                (active ? "true" : "false") +
                R"(, "components": [{"type": "Start_Screen", "UC": "HUD", "txt": "Story/Lines", "FadeObj": "Story/Fade")" +
                fields + "}]}",
            R"(, "Starting_Story": )" + levelStory);
    }
};

}  // namespace

TEST_F(StartScreenTest, TwoLinesStackUnderEachOtherAndTheFadeComesAfterTheLastHold) {
    start("", R"(["A", "B"])");
    EXPECT_EQ(text("Lines").text, "A");  // typing starts when the panel is enabled, at load
    // Each line: 3 frames for its character, then 45 frames (0.75 s).
    std::vector<Change> changes = watch(text("Lines"), 1.5);
    expectChanges(changes, {{at(48), "A\nB"}});
    t.frames(5, kFrame);
    EXPECT_FALSE(shown("Fade"));
    t.frames(1, kFrame);  // 96 frames after load
    EXPECT_TRUE(shown("Fade"));
    EXPECT_EQ(text("Lines").text, "A\nB");
    EXPECT_TRUE(shown("Narration"));
}

TEST_F(StartScreenTest, TheLinesComeFromTheLevelUnlessTheEndingNarrationIsUsed) {
    struct Case {
        bool useEnd;
        const char* shows;
    };
    for (Case c : {Case{false, "Day one\nRain"}, Case{true, "The end"}}) {
        SCOPED_TRACE(c.useEnd);
        md::test::TestEngine fresh({}, MD_SOURCE_CONTENT);
        fresh.load(levelScene(textObject("Lines") + "," + plainObject("Fade", false) +
                                  R"(, {"name": "Narration", "components": [{"type": "Start_Screen", "UC": "HUD",
                                  "txt": "Story/Lines", "FadeObj": "Story/Fade", "Story": ["The end"], "Use_End": )" +
                                  (c.useEnd ? "true" : "false") + "}]}",
                              R"(, "Starting_Story": ["Day one", "Rain"])"),
                   "Level-1", 1);
        fresh.run(3, kFrame);
        EXPECT_EQ(fresh->find("Story")->findChild("Lines")->get<md::Text>()->text, c.shows);
        EXPECT_TRUE(fresh->find("Story")->findChild("Fade")->activeSelf());
    }
}

TEST_F(StartScreenTest, NoLinesShowsTheFadeAtOnceAndEnablingAgainTypesOnAfterTheOldText) {
    start("", "[]", false);
    storyObject("Narration").setActive(true);
    EXPECT_TRUE(shown("Fade"));
    EXPECT_EQ(text("Lines").text, "");

    GameManager::GM->Starting_Story = {"Go"};
    storyObject("Narration").setActive(false);
    storyObject("Fade").setActive(false);
    storyObject("Narration").setActive(true);
    storyObject("Narration").setActive(false);  // cut off after its first character
    storyObject("Narration").setActive(true);
    t.run(1, kFrame);
    EXPECT_EQ(text("Lines").text, "GGo");  // never cleared: each run appends
    EXPECT_TRUE(shown("Fade"));
}
