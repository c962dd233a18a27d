// CutScene_Skip: Return skips the cut scene only while the fade object's holder is shown; the
// skip button always does.
#include "game/story/cut_scene_skip.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {
// Adds nothing to the shared story fixture; it only gives these tests their own name.
class CutSceneSkipTest : public StoryTest {};
}  // namespace

TEST_F(CutSceneSkipTest, ByKeyOnlyWhileTheHolderIsShownAndByTheButtonAlways) {
    struct Case {
        const char* name;
        bool holderShown;
        bool viaButton;
        bool fadeOn;
    };
    const Case cases[] = {{"Return, holder hidden", false, false, false},
                          {"Return, holder shown", true, false, true},
                          {"button, holder hidden", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder is the fade object's parent. The fade object starts switched off in each
        // case, so finding it on means that the skip went through.
        load(std::string(R"({"name": "Holder", "active": )") + (c.holderShown ? "true" : "false") +
             R"(, "children": [{"name": "Fade", "active": false}]},
               {"name": "Skipper", "components": [{"type": "CutScene_Skip", "FadeObj": "Story/Holder/Fade"}]})");
        t.frames(1, kFrame);
        if (c.viaButton) storyObject("Skipper").get<game::CutScene_Skip>()->Btn_Skip();
        else pressReturn();
        // Only the object's own flag is read: under a hidden holder the button still sets it,
        // though the object stays out of sight.
        EXPECT_EQ(object("Story/Holder/Fade").activeSelf(), c.fadeOn);
    }
}

TEST_F(CutSceneSkipTest, WithAFadeObjectAtTheTopOfTheSceneTakesTheKey) {
    // Here the fade object has no parent, so there is no holder whose state could block the key.
    load("", "", R"(, {"name": "Fade", "active": false},
                   {"name": "Skipper", "components": [{"type": "CutScene_Skip", "FadeObj": "Fade"}]})");
    t.frames(1, kFrame);
    pressReturn();
    EXPECT_TRUE(object("Fade").activeSelf());
}
