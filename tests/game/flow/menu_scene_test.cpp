// The shipped menu scene: its prompts live on across scene loads as one instance each, and its
// scene events reach them also after the menu was loaded again.
#include <gtest/gtest.h>

#include "engine/scene/content_library.h"
#include "engine/ui/button.h"
#include "game/flow/exit.h"
#include "game/flow/sc_manager.h"
#include "game/level/game_manager.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class ShippedMenu : public ::testing::Test {
protected:
    // A player who has answered the consent question: the menu runs without it.
    ShippedMenu() : t({}, MD_SOURCE_CONTENT) { t->settings().setInt("showConsent", 1); }

    void load(const std::string& menuScreen) {
        game::GameManager::MenuScreen = menuScreen;
        ASSERT_TRUE(t->loadSceneNow("1-Menu"));
        t.frames(1);
    }
    GameObject* root(const std::string& name) { return &t.object(name); }
    int roots(const std::string& name) {
        int n = 0;
        for (auto& r : t->roots()) n += r->name() == name;
        return n;
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(ShippedMenu, ThePromptsOfTheFirstLoadLiveOnAndTheCopiesOfLaterLoadsGo) {
    load("");
    GameObject* exitPrompt = root("ExitPrompt");
    GameObject* rateUs = root("RateUs");
    ASSERT_TRUE(exitPrompt && rateUs);
    load("LevelSelect");
    t.frames(1);
    EXPECT_EQ(roots("ExitPrompt"), 1);
    EXPECT_EQ(roots("RateUs"), 1);
    EXPECT_EQ(game::exit::instanc.get(), exitPrompt);
    EXPECT_EQ(game::SC_Manager::SC_Instance->gameObject().name(), "RateUs");
    EXPECT_EQ(&game::SC_Manager::SC_Instance->gameObject(), rateUs);

    // The back key opens the live prompt's panel over the reloaded menu.
    t->input().queueKey(Key::Escape, true);
    t.frames(1);
    EXPECT_TRUE(exitPrompt->findChild("ExitPanel")->activeInHierarchy());
    EXPECT_EQ(t->time().timeScale(), 0);
}

TEST_F(ShippedMenu, OpeningTheLevelSelectionAsksTheLiveRateUsManagerAlsoAfterAReload) {
    t->settings().setInt("LevelsUnlocked", 2);  // every request shows the prompt
    load("");
    load("LevelSelect");
    // The overlay for LoadingTime, one fade, then the selection; the request 1.5 s later.
    t.run(6.2);
    ASSERT_TRUE(root("MenuCanvas")->findChild("LevelSelect")->activeInHierarchy());
    EXPECT_FALSE(root("RateUs")->findChild("RPU_Root")->activeSelf());
    t.run(1.5);
    EXPECT_TRUE(root("RateUs")->findChild("RPU_Root")->activeSelf());
    EXPECT_FALSE(t.log().contains("skipped"));
}

TEST_F(ShippedMenu, TheLevelButtonsFollowTheUnlockedLevelsAndPassTheirBuildIndex) {
    t->settings().setInt("LevelsUnlocked", 4);
    load("LevelSelect");
    t.run(6.2);
    GameObject& levels = *root("MenuCanvas")->findChild("LevelSelect/Panel_Anim");
    for (int n = 1; n <= 10; ++n) {
        GameObject& button = *levels.findChild("Level" + std::to_string(n));
        EXPECT_EQ(button.get<Button>()->interactable, n <= 4) << n;
        const auto& calls = button.get<Button>()->onClick.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<int>(calls[0].arg), n);
    }
    EXPECT_EQ(t->content()->buildList().at(10), "Level-10");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(t->content()->buildIndexOf("Level-" + std::to_string(n)), n);
}
