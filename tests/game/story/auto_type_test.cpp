// AutoType: captions typed from the first frame, each held for a second and cleared, and the
// level won or lost after the last one.
#include "game/story/auto_type.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;
using game::GameManager;

namespace {

class AutoTypeTest : public StoryTest {
protected:
    // A caption panel "Captions" typing into "Caption", and a fade object "Fade" (hidden).
    void start(const std::string& fields) {
        load(textObject("Caption", "left over") + "," + plainObject("Fade", false) +
             R"(, {"name": "Captions", "components": [{"type": "AutoType", "txt": "Story/Caption")" + fields + "}]}");
    }
    game::AutoType& presenter() { return *storyObject("Captions").get<game::AutoType>(); }
};

}  // namespace

TEST_F(AutoTypeTest, CaptionsAreTypedHeldForASecondClearedAndTheLastWinsTheLevel) {
    start(R"(, "story": ["Go", "Hi!", "Ok"], "winTrigger": true)");
    EXPECT_EQ(text("Caption").text, "left over");  // it starts at the first frame, not at load
    t.frames(1, kFrame);
    EXPECT_EQ(text("Caption").text, "G");
    // 3 frames a character; the wait follows the last character too, then the 1 s hold.
    expectChanges(watch(text("Caption"), 3.5), {{at(3), "Go"},
                                                {at(6 + 60), "H"},
                                                {at(69), "Hi"},
                                                {at(72), "Hi!"},
                                                {at(75 + 60), "O"},
                                                {at(138), "Ok"},
                                                {at(141 + 60), ""}});
    // After the last hold the flag was raised and, with no fade object, the presenter hid itself;
    // the level manager picked the flag up on its next frame.
    EXPECT_FALSE(shown("Captions"));
    EXPECT_FALSE(GameManager::Level_Complete);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST_F(AutoTypeTest, WhatHappensAfterTheLastCaption) {
    struct Case {
        const char* name;
        std::string fields;
        bool complete;  // the level-complete flag raised
        bool failed;    // the fail sequence started with "Crashed"
        bool fadeShown;
        bool presenterShown;
    };
    const Case cases[] = {
        {"win and lose both set: only the win",
         R"(, "winTrigger": true, "looseTrigger": true, "looseCondition": "Crashed")", true, false, false, false},
        {"lose", R"(, "looseTrigger": true, "looseCondition": "Crashed")", false, true, false, false},
        {"neither", "", false, false, false, false},
        {"fade object", R"(, "Fade_Obj": "Story/Fade")", false, false, true, true},
        {"fade object but Check_Fade", R"(, "Fade_Obj": "Story/Fade", "Check_Fade": true)", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        md::test::TestEngine fresh({}, MD_SOURCE_CONTENT);
        fresh.load(
            levelScene(
                textObject("Caption") + "," + plainObject("Fade", false) +
                R"(, {"name": "Captions", "components": [{"type": "AutoType", "txt": "Story/Caption", "story": ["ab"])" +
                c.fields + "}]}"),
            "Level-1", 1);
        fresh.frames(1, kFrame);   // the first frame: "a"
        fresh.frames(65, kFrame);  // one frame before the end of the hold
        EXPECT_FALSE(GameManager::Level_Complete);
        EXPECT_FALSE(GameManager::GameOver);
        fresh.frames(1, kFrame);
        EXPECT_EQ(GameManager::Level_Complete, c.complete);
        md::GameObject* captions = fresh->find("Story")->findChild("Captions");
        md::GameObject* fade = fresh->find("Story")->findChild("Fade");
        EXPECT_EQ(captions->activeInHierarchy(), c.presenterShown);
        EXPECT_EQ(fade->activeInHierarchy(), c.fadeShown);
        EXPECT_EQ(fresh->find("Story")->findChild("Caption")->get<md::Text>()->text, "");
        fresh.frames(1, kFrame);
        EXPECT_EQ(GameManager::GameOver, c.complete || c.failed);
        if (c.failed) {
            EXPECT_EQ(game::UIController::UC->Txt_Level_Failed->text, "Crashed");
        }
    }
}

TEST_F(AutoTypeTest, NoCaptionsEndsAtTheFirstFrame) {
    start(R"(, "story": [], "Fade_Obj": "Story/Fade", "winTrigger": true)");
    t.frames(1, kFrame);
    EXPECT_TRUE(GameManager::GameOver);  // the level manager's update in that frame took the flag up
    EXPECT_TRUE(shown("Fade"));
    EXPECT_EQ(text("Caption").text, "");
}

TEST_F(AutoTypeTest, SkipHalvesTheSpeedOnceFromTheNextCharactersWait) {
    start(R"(, "story": ["abcd"])");
    t.frames(1, kFrame);
    presenter().Btn_Skip();
    presenter().Btn_Skip();
    EXPECT_TRUE(presenter().Skip_Pressed);
    EXPECT_FLOAT_EQ(presenter().Speed, 0.025f);
    // The wait under way keeps its 3 frames; the next ones take 0.025 s, that is 2 frames.
    expectChanges(watch(text("Caption"), 0.2), {{at(3), "ab"}, {at(5), "abc"}, {at(7), "abcd"}});
}

TEST_F(AutoTypeTest, ACharacterIsOneUtf16Unit) {
    // "é" is one unit, the emoji (beyond the basic plane) two: four units, four waits.
    start(R"(, "story": ["é\ud83d\ude97x"])");
    t.frames(1, kFrame);
    EXPECT_EQ(text("Caption").text, "é");
    expectChanges(watch(text("Caption"), 0.25), {{at(6), "é\xF0\x9F\x9A\x97"}, {at(9), "é\xF0\x9F\x9A\x97x"}});
}
