// The menus driven by the keyboard and a controller (its d-pad and B press the arrow keys and
// Backspace; A presses as Return does), the
// focus look that hovering shows too, and skipping the splash once it has been seen.
#include <gtest/gtest.h>

#include "engine/scene/content_library.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/flow/menu_navigator.h"
#include "game/flow/settings_panel.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class MenuNavigation : public ::testing::Test {
protected:
    // A player who has answered the consent question: the menu runs without it.
    MenuNavigation() : t({}, MD_SOURCE_CONTENT) { t->settings().setInt("showConsent", 1); }

    void menu(const std::string& screen) {
        game::GameManager::MenuScreen = screen;
        ASSERT_TRUE(t->loadSceneNow("1-Menu"));
        t.frames(1);
    }
    void key(Key k) {
        t->input().queueKey(k, true);
        t.frames(1);
        t->input().queueKey(k, false);
        t.frames(1);
    }
    // A controller's button as the device layer reports it (with no key: A is bound to driving).
    void pad(GamepadButton b) {
        t->input().queueGamepadButton(b, true);
        t.frames(1);
        t->input().queueGamepadButton(b, false);
        t.frames(1);
    }
    void hover(const std::string& path) {
        auto rect = UiSystem::of(t.engine())->screenRect(*t->find(path));
        ASSERT_TRUE(rect) << path;
        t->input().queueMouseMove(rect->center());
        t.frames(1);
    }
    std::string focused() {
        auto* nav = t->findObjectOfType<game::MenuNavigator>();
        return nav && nav->focused() ? nav->focused()->path() : "";
    }
    bool shown(const std::string& path) {
        GameObject* o = t->find(path);
        return o && o->activeInHierarchy();
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(MenuNavigation, TheKeyboardGoesFromTheMainMenuThroughTheSelectionIntoLevelOne) {
    t->settings().setString("ControlScheme", "buttons");
    menu("MainMenu");
    t.run(1.1);  // the fade from black, which covers the buttons until it is over
    EXPECT_EQ(focused(), "") << "no focus until a key asks for it";
    key(Key::Down);  // the first press focuses the top-left button
    EXPECT_EQ(focused(), "MenuCanvas/MainMenu/SettingsButton");
    key(Key::Left);
    EXPECT_EQ(focused(), "MenuCanvas/MainMenu/Buttons/Play");
    key(Key::Space);
    t.run(9);  // the selection comes 7.75 s after Play, and its fade from black is over a second later
    ASSERT_TRUE(shown("MenuCanvas/LevelSelect"));
    key(Key::Down);
    EXPECT_EQ(focused(), "MenuCanvas/LevelSelect/Panel_Anim/Level1") << "locked levels take no focus";
    key(Key::Right);
    EXPECT_EQ(focused(), "MenuCanvas/LevelSelect/Panel_Anim/Level1");
    pad(GamepadButton::A);
    t.run(7.2);
    EXPECT_EQ(t->activeSceneName(), "Level-1");
}

TEST_F(MenuNavigation, BackspaceGoesBackTheFocusIsLitAndHoveringFocusesToo) {
    menu("LevelSelect");
    t.run(7.1);
    ASSERT_TRUE(shown("MenuCanvas/LevelSelect"));
    auto& back = *t->find("MenuCanvas/LevelSelect/Back")->get<Image>();
    const Color before = back.color;
    // The mouse over the back button: its look is the focus look.
    auto rect = UiSystem::of(t.engine())->screenRect(*t->find("MenuCanvas/LevelSelect/Back"));
    ASSERT_TRUE(rect);
    t->input().queueMouseMove(rect->center());
    t.frames(1);
    EXPECT_EQ(focused(), "MenuCanvas/LevelSelect/Back");
    EXPECT_NE(back.color, before);
    key(Key::Backspace);
    t.run(1.2);
    EXPECT_TRUE(shown("MenuCanvas/MainMenu"));
    EXPECT_FALSE(shown("MenuCanvas/LevelSelect"));
    EXPECT_EQ(back.color, before) << "the look goes with the focus";
}

TEST_F(MenuNavigation, TheControllerButtonARebindTakesIsNotAlsoAPressOfTheFocusedButton) {
    menu("MainMenu");
    t.run(1.1);
    auto* panel = t->findObjectOfType<game::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    panel->open();
    panel->toggleDevice();
    hover("MenuCanvas/SettingsPanel/SettingsPage/Content/RebindFire");
    pad(GamepadButton::A);  // presses REBIND
    t.frames(1);
    ASSERT_EQ(panel->listening(), "Fire");
    pad(GamepadButton::A);  // the new button: it must not press REBIND again
    t.frames(2);
    EXPECT_EQ(panel->listening(), "");
    EXPECT_EQ(t->settings().getString("Pad.Fire"), "A");
}

TEST_F(MenuNavigation, InPlayTheArrowsSteerAndThePausePanelTakesThemAgain) {
    t.load(R"({"objects": [{"template": "HUD"},
        {"name": "Level", "components": [{"type": "GameManager"}]}]})",
           "Level-2", 2);
    t.frames(1);
    auto& hud = *game::UIController::UC;
    hud.Level_Start->setActive(false);
    key(Key::Down);
    EXPECT_EQ(focused(), "");
    hud._Btn_Pause();
    t.run(0.5);  // the panel's opening tween, on unscaled time
    key(Key::Down);
    EXPECT_EQ(focused(), "HUD/Level_Pause/Panel_Anim/Resume");
    key(Key::Return);
    t.frames(1);  // the press lifts: a click
    EXPECT_EQ(t->time().timeScale(), 1);
}

TEST_F(MenuNavigation, ASeenSplashIsSkippedPageByPageAndTheFirstOneIsShownInFull) {
    t->settings().setString("ControlScheme", "wheel");
    menu("");
    t.run(1);
    key(Key::Return);
    t.run(3);
    EXPECT_TRUE(shown("MenuCanvas/Splash/Disclaimer")) << "a first run shows the splash in full";
    t.run(10.5);
    EXPECT_TRUE(shown("MenuCanvas/MainMenu"));
    EXPECT_EQ(t->settings().getInt("SplashSeen"), 1);

    menu("");
    t.run(1);
    key(Key::Return);
    EXPECT_TRUE(shown("MenuCanvas/Splash/AccountLogo"));
    EXPECT_FALSE(shown("MenuCanvas/Splash/Disclaimer"));
    t->input().queueTouch(7, TouchPhase::Began, {100, 100});
    t.frames(1);
    EXPECT_FALSE(shown("MenuCanvas/Splash"));
    EXPECT_TRUE(shown("MenuCanvas/MainMenu"));
}
