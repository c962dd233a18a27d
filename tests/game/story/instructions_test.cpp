// Instructions: the level's instruction pages, turned with Next or Return; closing shows what it
// hid on opening, hides the intro, may start play, and a winning panel only raises the flag.
#include "game/story/instructions.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;
using game::GameManager;

namespace {

class InstructionsTest : public StoryTest {
protected:
    // The panel "Help" typing into "Page", with its "Next" button hidden; "Controls" shown and
    // "Intro" shown at load. The level's start event adds 1 to the score, so it can be counted.
    void start(const std::string& pages, const std::string& fields = R"(, "invokeGameStart": true)") {
        load(textObject("Page") + "," + plainObject("Next", false) + "," + plainObject("Controls", true) + "," +
                 plainObject("Intro", true) +
                 R"(, {"name": "Help", "components": [{"type": "Instructions", "UC": "HUD", "txt": "Story/Page",
                   "NextBtn": "Story/Next", "ObjectToActivate": ["Story/Controls", null],
                   "ObjectToDeActivate": [null, "Story/Intro"])" +
                 fields + "}]}",
             R"(, "Story": )" + pages +
                 R"(, "GameStartEvent": [{"target": "Level", "type": "GameManager", "op": "Score", "arg": 1}])");
    }
    game::Instructions& panel() { return *storyObject("Help").get<game::Instructions>(); }
    int gameStarts() { return GameManager::GM->enemiesDefeated; }
};

}  // namespace

TEST_F(InstructionsTest, NextMidPageStartsTheNextPageAndNextAfterTheLastClosesAndStartsPlayOnce) {
    start(R"(["Drive", "Park"])");
    EXPECT_EQ(text("Page").text, "D");
    EXPECT_FALSE(shown("Controls"));  // hidden while the panel is open
    EXPECT_TRUE(shown("Intro"));
    t.frames(4, kFrame);
    EXPECT_EQ(text("Page").text, "Dr");
    panel().Btn_Next();
    EXPECT_EQ(text("Page").text, "P");
    EXPECT_EQ(panel().CurrentIndex, 2);
    t.frames(11, kFrame);
    EXPECT_EQ(text("Page").text, "Park");  // the abandoned page did not type on
    EXPECT_FALSE(shown("Next"));
    t.frames(1, kFrame);
    EXPECT_TRUE(shown("Next"));  // after the last character's wait

    panel().Btn_Next();
    EXPECT_FALSE(shown("Help"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_FALSE(shown("Intro"));
    EXPECT_EQ(gameStarts(), 1);
    pressReturn();  // the closed panel no longer listens
    EXPECT_EQ(gameStarts(), 1);
}

TEST_F(InstructionsTest, TheReturnKeyTurnsThePage) {
    start(R"(["ab", "cd"])");
    pressReturn();
    EXPECT_EQ(text("Page").text, "c");
    t.run(0.5, kFrame);
    pressReturn();
    EXPECT_FALSE(shown("Help"));
    EXPECT_EQ(gameStarts(), 1);
}

TEST_F(InstructionsTest, AWinningPanelStaysUpAndOnlyRaisesTheFlag) {
    start(R"(["x"])", R"(, "WinTrigger": true, "invokeGameStart": true)");
    t.run(0.2, kFrame);
    panel().Btn_Next();
    EXPECT_TRUE(GameManager::Level_Complete);
    EXPECT_TRUE(shown("Help"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_TRUE(shown("Intro"));
    EXPECT_EQ(gameStarts(), 0);
    t.frames(1, kFrame);
    EXPECT_TRUE(GameManager::GameOver);
    pressReturn();  // still listening, but the level is won once
    t.run(2.5, kFrame);
    EXPECT_EQ(t.log().count("Level Complete ad"), 1);
}

TEST_F(InstructionsTest, AnEmptyPageShowsNextAtOnceAndWithoutStartPlayIsNotStarted) {
    start(R"([""])", "");
    EXPECT_TRUE(shown("Next"));
    panel().Btn_Next();
    EXPECT_FALSE(shown("Help"));
    EXPECT_EQ(gameStarts(), 0);
}

TEST_F(InstructionsTest, EnabledAgainAfterTheLastPageItClosesAtOnceWithTheLevelsPagesTakenAnew) {
    start(R"(["a"])");
    t.run(0.2, kFrame);
    panel().Btn_Next();
    ASSERT_FALSE(shown("Help"));
    storyObject("Help").setActive(true);
    EXPECT_FALSE(shown("Help"));
    EXPECT_EQ(gameStarts(), 2);

    GameManager::GM->Story = {"a", "b"};  // a page more: the kept index goes on with it
    storyObject("Help").setActive(true);
    EXPECT_TRUE(shown("Help"));
    EXPECT_EQ(text("Page").text, "b");
}
