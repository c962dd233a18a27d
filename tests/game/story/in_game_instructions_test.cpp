// In_Game_Instructions: mid-level pages of its own; closing switches the lists, writes the
// objective and may raise the level-complete flag.
#include "game/story/in_game_instructions.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;
using game::GameManager;

namespace {

// Loads a level holding a two-page panel that is hidden at first, enables it, and follows its text
// and the objects in its lists until it closes. start builds the scene and runs one frame, leaving
// the moment of opening to the test. Pages are then turned either by calling Btn_Next on the panel
// or through the input queue with pressReturn. The two tests differ in whether WinTrigger is set,
// and so in whether closing may raise the level-complete flag.
class InGameInstructionsTest : public StoryTest {
protected:
    // The panel "Briefing" (hidden at load) typing into "Page"; the objective text "Goal";
    // "Radar" shown and "Marker" shown.
    void start(const std::string& fields) {
        load(textObject("Page") + "," + textObject("Goal", "Reach the bridge") + "," + plainObject("Next", false) +
             "," + plainObject("Radar", true) + "," + plainObject("Marker", true) +
             R"(, {"name": "Briefing", "active": false, "components": [{"type": "In_Game_Instructions",
               "txt": "Story/Page", "NextBtn": "Story/Next", "Story": ["Hose", "Spray"], "Objective": "Put out the fire",
               "Current_Text": "Story/Goal", "ObjectToActivate": ["Story/Radar"], "ObjectToDeActivate": ["Story/Marker"])" +
             fields + "}]}");
        t.frames(1, kFrame);
    }
    game::In_Game_Instructions& panel() { return *storyObject("Briefing").get<game::In_Game_Instructions>(); }
};

}  // namespace

TEST_F(InGameInstructionsTest, OpeningClearsTheObjectiveAndClosingWritesItThenRaisesTheFlagAndHides) {
    start(R"(, "WinTrigger": true)");
    storyObject("Briefing").setActive(true);
    EXPECT_EQ(text("Goal").text, "");
    EXPECT_FALSE(shown("Radar"));
    EXPECT_EQ(text("Page").text, "H");
    // Half a second is 30 frames, enough for "Hose" to be typed to its end and for Next to appear.
    t.run(0.5, kFrame);
    EXPECT_TRUE(shown("Next"));
    panel().Btn_Next();
    EXPECT_EQ(text("Page").text, "S");
    t.run(0.5, kFrame);
    panel().Btn_Next();
    // No frame runs between the closing call and these checks, so the objective, the flag and the
    // object switches must all be done inside Btn_Next.
    EXPECT_EQ(text("Goal").text, "Put out the fire");
    EXPECT_TRUE(GameManager::Level_Complete);
    EXPECT_FALSE(shown("Briefing"));
    EXPECT_TRUE(shown("Radar"));
    EXPECT_FALSE(shown("Marker"));
}

TEST_F(InGameInstructionsTest, WithoutTheWinFlagReturnTurnsThePagesAndClosesThePanel) {
    start("");
    storyObject("Briefing").setActive(true);
    // No frame has run since opening, so this press comes while "Hose" is at its first letter and
    // must go straight to "Spray". pressReturn runs two frames, after which the new page still
    // shows one letter.
    pressReturn();
    EXPECT_EQ(text("Page").text, "S");
    pressReturn();
    EXPECT_FALSE(shown("Briefing"));
    EXPECT_EQ(text("Goal").text, "Put out the fire");
    EXPECT_FALSE(GameManager::Level_Complete);
    EXPECT_FALSE(GameManager::GameOver);
}
