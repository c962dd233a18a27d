// The main menu says the story is over once the last level has been won, and not before.
#include <gtest/gtest.h>

#include "engine/settings/settings.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// A main-menu page (shown by the menu when it opens) with the banner switch and its text.
const char* kMenu = R"({"objects": [
  {"name": "MainMenu", "active": false, "children": [
    {"name": "StoryOver", "components": [{"type": "StoryOverBanner", "banner": "MainMenu/StoryOver/Text"}],
     "children": [{"name": "Text", "active": false}]}
  ]}
]})";

bool bannerShownAfterOpening(test::TestEngine& t) {
    t.object("MainMenu").setActive(true);
    t.frames(1);
    return t.object("MainMenu/StoryOver/Text").activeInHierarchy();
}

}  // namespace

TEST(StoryOverBannerTest, ShowsOnlyOnceTheLevelPastTheLastIsUnlocked) {
    struct Case {
        const char* name;
        int unlocked;  // 0: nothing stored
        bool shown;
    };
    for (Case c : {Case{"a fresh start", 0, false}, Case{"the last level open but not won", 10, false},
                   Case{"the last level won", 11, true}}) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        if (c.unlocked) t->settings().setInt("LevelsUnlocked", c.unlocked);
        t.load(kMenu, "1-Menu", 0);
        EXPECT_EQ(bannerShownAfterOpening(t), c.shown);
    }
}

TEST(StoryOverBannerTest, AWinBetweenTwoOpeningsShowsItTheSecondTime) {
    test::TestEngine t;
    t->settings().setInt("LevelsUnlocked", 10);
    t.load(kMenu, "1-Menu", 0);
    EXPECT_FALSE(bannerShownAfterOpening(t));
    t.object("MainMenu").setActive(false);
    t->settings().setInt("LevelsUnlocked", 11);
    EXPECT_TRUE(bannerShownAfterOpening(t));
}
