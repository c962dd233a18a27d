// The first run's choice of controls in the shipped menu scene, between the splash and the main menu.
#include <gtest/gtest.h>

#include "engine/scene/content_library.h"
#include "game/flow/control_choice.h"
#include "game/level/game_manager.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class ControlChoiceTest : public ::testing::Test {
protected:
    // A player who has answered the consent question: the menu runs without it.
    ControlChoiceTest() : t({}, MD_SOURCE_CONTENT) { t->settings().setInt("showConsent", 1); }

    void splash() {
        game::GameManager::MenuScreen.clear();
        ASSERT_TRUE(t->loadSceneNow("1-Menu"));
        t.run(14.1);
    }
    bool shown(const char* path) {
        GameObject* canvas = t->find("MenuCanvas");
        GameObject* o = canvas ? canvas->findChild(path) : nullptr;
        return o && o->activeInHierarchy();
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(ControlChoiceTest, AFirstRunChoosesAfterTheSplashAndTheChoiceOpensTheMainMenu) {
    splash();
    EXPECT_TRUE(shown("ControlChoice/Panel"));
    EXPECT_FALSE(shown("MainMenu"));
    auto* choice = t->findObjectOfType<game::ControlChoice>();
    ASSERT_NE(choice, nullptr);

    choice->choose("sideways");  // a scene typo: said, nothing stored, the choice stays
    EXPECT_TRUE(t.log().contains("ControlChoice: no control scheme \"sideways\" (buttons, wheel or tilt)"));
    EXPECT_FALSE(t->settings().hasKey("ControlScheme"));
    EXPECT_TRUE(shown("ControlChoice/Panel"));

    choice->choose("wheel");
    EXPECT_EQ(t->settings().getString("ControlScheme"), "wheel");
    EXPECT_FALSE(shown("ControlChoice/Panel"));
    EXPECT_TRUE(shown("MainMenu"));
}

TEST_F(ControlChoiceTest, WithAStoredSchemeTheSplashGoesStraightToTheMainMenu) {
    t->settings().setString("ControlScheme", "tilt");
    splash();
    EXPECT_FALSE(shown("ControlChoice/Panel"));
    EXPECT_TRUE(shown("MainMenu"));
}
