// The story scripts refuse a scene that leaves out the references they cannot work without.
#include <gtest/gtest.h>

#include "tests/game/story/story_scene.h"

using namespace story_test;

// Loads one scene for each incomplete component and expects the load to fail with a single error
// naming the empty field. The scenes are complete apart from the component under test, so the
// error can be put down to it. A last scene shows the exception, a narration that loads without
// its HUD reference.
TEST(StoryContentTest, APresenterWithoutItsReferencesIsRefusedWhenTheSceneLoads) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "AutoType"})", "AutoType: txt is empty"},
        {R"({"type": "Start_Screen", "txt": "Story/Line"})", "Start_Screen: UC is empty"},
        {R"({"type": "Start_Screen", "UC": "HUD"})", "Start_Screen: txt is empty"},
        {R"({"type": "CutSceneStory"})", "CutSceneStory: txt is empty"},
        {R"({"type": "Instructions", "txt": "Story/Line"})", "Instructions: UC is empty"},
        {R"({"type": "Instructions", "UC": "HUD"})", "Instructions: txt is empty"},
        {R"({"type": "In_Game_Instructions", "txt": "Story/Line"})", "In_Game_Instructions: Current_Text is empty"},
        {R"({"type": "CutScene_Skip"})", "CutScene_Skip: FadeObj is empty"},
        {R"({"type": "Starting_Anim", "spawnPoint": "Story/Line"})", "Starting_Anim: CutScene is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A fresh engine for each case keeps the error list from carrying over, which the count of
        // exactly one relies on.
        md::test::TestEngine t({}, MD_SOURCE_CONTENT);
        std::string scene =
            levelScene(textObject("Line") + R"(, {"name": "Panel", "components": [)" + c.component + "]}");
        // The scene is loaded through the engine itself because the returned false is part of what
        // is checked.
        EXPECT_FALSE(t->loadSceneFromJson("Level-1", nlohmann::json::parse(scene), 1));
        // This has to be an ASSERT: the next line reads element 0, which does not exist if the
        // list is empty.
        ASSERT_EQ(t->contentErrors().size(), 1u);
        EXPECT_NE(t->contentErrors()[0].message.find(c.message), std::string::npos) << t->contentErrors()[0].message;
    }
    // The closing narration needs no HUD.
    md::test::TestEngine t({}, MD_SOURCE_CONTENT);
    // UC is left out here just as in the second case of the table, which is refused; Use_End with
    // its own Story lines makes the difference.
    EXPECT_TRUE(t->loadSceneFromJson(
        "Level-1", nlohmann::json::parse(levelScene(textObject("Line") + R"(, {"name": "Panel", "components": [
            {"type": "Start_Screen", "txt": "Story/Line", "Use_End": true, "Story": ["Fin"]}]})")),
        1));
}
