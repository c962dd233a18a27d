// The menu controller: the screen it opens on, the splash, the ways to the level selection and
// into a level, the exit button, the rate panel and the links.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"
#include "game/flow/exit.h"
#include "game/flow/menu_controllers.h"
#include "game/level/game_manager.h"
#include "packages/analytics/analytics_client.h"
#include "packages/uitween/panel_tween.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

// An ad manager that survives the switch into the level, as the real one does, and remembers
// what it was asked for.
struct PersistentRecordingAds : game::AdsManager {
    std::vector<int> shown;
    // The base class runs first, then the object is kept across scene loads. Without that it would
    // go with the menu scene, and the list could not be read once the level is open.
    void awake() override {
        AdsManager::awake();
        engine().dontDestroyOnLoad(gameObject());
    }
    void ShowInterstitial(int sceneIndex) override { shown.push_back(sceneIndex); }
};

void registerTestClasses(Registry& r) { r.add<PersistentRecordingAds>("PersistentRecordingAds"); }

// The menu's objects, bare: only what the controller switches, fades and tweens. The links are
// those of the flow fixture's project.
std::string menuScene(bool withExitPrompt = true) {
    // The panels start inactive, so one seen later was switched on by the controller. The rate
    // link contains a space and the account link a query string, which lets the tests check what
    // is escaped and what is passed on as it stands.
    std::string scene = R"({"objects": [
      {"name": "Menu", "components": [{"type": "MenuControllers", "MainMenuPanel": "MainMenu",
        "LevelSelectPanel": "LevelSelect", "SplashPanel": "Splash", "Disclaimer": "Splash/Disclaimer",
        "AccountLogo": "Splash/Logo", "RatePanel": "RatePanel", "RatePopUp": "RatePanel/Box", "FadeScreen": "Fade",
        "Loading_1": "Loading1", "Loading_2": "Loading2", "MenuButtons": ["MainMenu/Buttons"],
        "Privacy_Link": "https://maker.test/privacy", "Account_Link": "https://store.test/store/apps/dev?id=Maker&x=1",
        "Rate_Link": "com.test.drive game"}]},
      {"name": "MainMenu", "active": false, "children": [{"name": "Buttons", "components": [{"type": "PanelTween"}]}]},
      {"name": "LevelSelect", "active": false},
      {"name": "Splash", "active": false, "children": [{"name": "Disclaimer"}, {"name": "Logo", "active": false}]},
      {"name": "RatePanel", "active": false,
       "children": [{"name": "Box", "components": [{"type": "PanelTween", "startOpened": true}]}]},
      {"name": "Fade", "components": [{"type": "Image", "color": "#00000000"}]},
      {"name": "Loading1", "active": false},
      {"name": "Loading2", "active": false},
      {"name": "Ads", "components": [{"type": "PersistentRecordingAds"}]})";
    // The exit prompt is optional, so a test can also press the exit button in a menu that has
    // none.
    if (withExitPrompt) scene += R"(, {"name": "Exit", "components": [{"type": "exit"}]})";
    return scene + "]}";
}

class MenuTest : public ::testing::Test {
protected:
    // The fixture directory supplies the project whose scene list contains the level that is
    // loaded by index below.
    MenuTest() : t(registerTestClasses, MD_TEST_FIXTURES "/flow") {}

    void open(const std::string& menuScreen, bool withExitPrompt = true) {
        // This is static state that a level leaves behind for the menu, so it must be set before
        // the load, when the controller picks its first screen.
        GameManager::MenuScreen = menuScreen;
        t.load(menuScene(withExitPrompt), "Menu", 0);
    }

    game::MenuControllers& menu() { return *t->find("Menu")->get<game::MenuControllers>(); }
    GameObject& object(const std::string& path) { return t.object(path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    Image& fade() { return *object("Fade").get<Image>(); }
    pkg::PanelTween& buttons() { return *object("MainMenu/Buttons").get<pkg::PanelTween>(); }
    // Matches on the value alone, whatever the event's name. The count covers the engine's whole
    // life, so a test that loads the menu repeatedly has to compare with an earlier count.
    int countEvent(const std::string& value) {
        int n = 0;
        for (auto& e : pkg::analyticsOf(t.engine())->events()) n += e.value == value;
        return n;
    }
    // Runs up to `seconds` after the scene was loaded.
    void runTo(double seconds) { t.run(seconds - t->time().time()); }

    test::TestEngine t;
};

}  // namespace

TEST_F(MenuTest, TheScreenItOpensOnFollowsMenuScreenAndOnlyKnownValuesAreCleared) {
    struct Case {
        const char* screen;
        bool splash, mainMenu, loading;
        const char* left;
    };
    const Case cases[] = {
        {"", true, false, false, ""},
        {"Credits", true, false, false, "Credits"},  // not a screen a level sends: a fresh start
        {"MainMenu", false, true, false, ""},
        {"LevelSelect", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // A slowed game is set up before each load, so the check for 1 proves that opening the
        // menu resets the scale.
        t->time().setTimeScale(0.25f);
        open(c.screen);
        EXPECT_EQ(t->time().timeScale(), 1);
        EXPECT_EQ(shown("Splash"), c.splash);
        EXPECT_EQ(shown("MainMenu"), c.mainMenu);
        EXPECT_EQ(buttons().isOpen(), c.mainMenu);  // the buttons' tween plays only with the main menu
        EXPECT_EQ(shown("Loading1"), c.loading);
        // The known values are used up and cleared, while an unknown one is left as it was found.
        EXPECT_EQ(GameManager::MenuScreen, c.left);
        // Every screen comes up out of black.
        EXPECT_EQ(fade().drawnAlpha(), 1);
        EXPECT_TRUE(fade().crossFading());
    }
}

TEST_F(MenuTest, TheSplashShowsTheDisclaimerThenTheLogoThenTheMainMenu) {
    open("");
    // The checks sit 0.1 s on either side of each change: the pages swap at 5 s and the main menu
    // replaces the splash at 14 s.
    runTo(2.9);
    EXPECT_EQ(fade().drawnAlpha(), 0);  // the first fade from black is over
    runTo(3.1);
    EXPECT_GT(fade().drawnAlpha(), 0);  // fading to black
    runTo(4.9);
    EXPECT_TRUE(shown("Splash/Disclaimer"));
    runTo(5.1);
    EXPECT_FALSE(shown("Splash/Disclaimer"));
    EXPECT_TRUE(shown("Splash/Logo"));
    runTo(13.9);
    EXPECT_TRUE(shown("Splash"));
    EXPECT_FALSE(shown("MainMenu"));
    runTo(14.1);
    EXPECT_FALSE(shown("Splash"));
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_TRUE(buttons().isOpen());
}

TEST_F(MenuTest, ComingBackToTheLevelSelectionShowsTheFirstLoadingOverlayForItsTimeWithoutAnEvent) {
    open("LevelSelect");
    t.frames(2);
    EXPECT_EQ(t.log().count("Loading_1 ad"), 1);
    // The overlay stays for six seconds, checked just before and just after.
    runTo(5.9);
    EXPECT_TRUE(shown("Loading1"));
    EXPECT_FALSE(shown("LevelSelect"));
    runTo(6.1);
    EXPECT_FALSE(shown("Loading1"));
    EXPECT_TRUE(shown("LevelSelect"));
    // This event belongs to the way through the play button, so coming back from a level must not
    // count as a press.
    EXPECT_EQ(countEvent("PlayButton"), 0);
    EXPECT_EQ(t.log().count("Loading_1 ad"), 1);
}

TEST_F(MenuTest, PlayReachesTheLevelSelectionAfterSevenAndThreeQuarterSecondsAndBackReturns) {
    open("MainMenu");
    runTo(1);
    // Pressed at 1 s. The main menu gives way to the overlay 1.75 s later, at 2.75, and the level
    // selection appears 7.75 s after the press, at 8.75, which leaves six seconds on the overlay.
    menu().BtnPlay();
    EXPECT_FALSE(buttons().isOpen());  // closing while the controller waits
    runTo(2.7);
    EXPECT_TRUE(shown("MainMenu"));
    runTo(2.8);
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_TRUE(shown("Loading1"));
    runTo(8.7);
    EXPECT_FALSE(shown("LevelSelect"));
    // The event is logged when the level selection opens and not at the press, so it is still
    // missing here.
    EXPECT_EQ(countEvent("PlayButton"), 0);
    runTo(8.8);
    EXPECT_TRUE(shown("LevelSelect"));
    EXPECT_FALSE(shown("Loading1"));
    EXPECT_TRUE(buttons().isOpen());
    EXPECT_EQ(countEvent("PlayButton"), 1);

    // Pressed at about 8.8 s. The panels change about one second later, between the checks at 9.7
    // and 9.9.
    menu().BtnBack();
    runTo(9.7);
    EXPECT_TRUE(shown("LevelSelect"));
    runTo(9.9);
    EXPECT_FALSE(shown("LevelSelect"));
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_TRUE(fade().crossFading());  // back out of black
    EXPECT_TRUE(buttons().isOpen());    // no tween on the way back
}

TEST_F(MenuTest, ALevelStartsSevenSecondsAfterItsButtonWithTheAdUnlessShowAdsIsOne) {
    for (int showAds : {0, 1}) {
        SCOPED_TRACE(showAds);
        // The counter is static and would carry the first round's press into the second.
        GameManager::RatePopUpCounter = 0;
        t->settings().setInt("ShowAds", showAds);
        open("MainMenu");
        t.frames(1);
        // The cast gives null if some other ad manager holds the shared instance, and the assert
        // then stops the test before the list is used.
        auto* ads = dynamic_cast<PersistentRecordingAds*>(game::AdsManager::Instance.get());
        ASSERT_NE(ads, nullptr);
        ads->shown.clear();
        // Both rounds share one engine, so the log and the recorded ads are emptied. The analytics
        // events are not, hence the earlier count below.
        t.log().clear();
        int earlier = countEvent("LevelSelection:7");  // from the round before
        double pressed = t->time().time();
        menu().LevelLoader(7);
        EXPECT_EQ(GameManager::RatePopUpCounter, 1);  // at the press, not at the load
        t.run(1.1);
        EXPECT_TRUE(shown("Loading2"));
        // 1.1 + 5.8 = 6.9 s after the press: still in the menu, with no event logged yet.
        t.run(5.8);
        EXPECT_EQ(t->activeSceneName(), "Menu");
        EXPECT_EQ(countEvent("LevelSelection:7"), earlier);
        while (t->activeSceneName() == "Menu" && t->time().time() - pressed < 8) t.frames(1);
        // The loop above steps one frame at a time, so the moment of the load is known to within a
        // frame. Its limit of 8 s ends the test if the level never loads.
        EXPECT_NEAR(t->time().time() - pressed, 7, 0.02);
        EXPECT_EQ(t->activeSceneBuildIndex(), 7);
        // The ad is requested with 2, not with the number of the chosen level.
        EXPECT_EQ(ads->shown, showAds == 1 ? std::vector<int>{} : std::vector<int>{2});
        EXPECT_EQ(t.log().count("Loading adssss"), showAds == 1 ? 0 : 1);
        EXPECT_EQ(countEvent("LevelSelection:7"), earlier + 1);
        EXPECT_EQ(GameManager::RatePopUpCounter, 1);
        // The ad object outlives scene loads, so it would still be there when the next round opens
        // a menu with its own. The frame after this lets the removal take effect.
        t->destroy(ads->gameObject());
        t.frames(1);
    }
}

TEST_F(MenuTest, TheExitRequestFreezesTheMenusWaitsAndFadesUntilItIsClosed) {
    open("MainMenu");
    // Pressed at time 0, so at 2 s the overlay has been up since 1.75 and 7.75 - 2 = 5.75 s
    // remain.
    menu().BtnPlay();
    runTo(2);  // on the loading overlay
    ASSERT_TRUE(shown("Loading1"));
    menu().ExitFromMain();
    EXPECT_EQ(t->time().timeScale(), 0);
    float alpha = fade().drawnAlpha();
    // The run advances real time while scaled time stands still. Thirty seconds is far more than
    // the way still needs, so a wait or fade that ignored the time scale would have finished.
    t.run(30);
    EXPECT_TRUE(shown("Loading1"));
    EXPECT_FALSE(shown("LevelSelect"));
    EXPECT_EQ(fade().drawnAlpha(), alpha);
    EXPECT_EQ(countEvent("Exit"), 1);  // the request's own event does not wait for time to run
    t->find("Exit")->get<game::exit>()->exitclose();
    t.run(5.7);  // 5.75 s of the way were left
    EXPECT_FALSE(shown("LevelSelect"));
    // 5.7 + 0.1 = 5.8 s passes the remaining 5.75, so the wait went on from where it stopped and
    // did not start over.
    t.run(0.1);
    EXPECT_TRUE(shown("LevelSelect"));
}

TEST_F(MenuTest, TheExitButtonDoesNothingWithoutAnExitPrompt) {
    open("MainMenu", false);
    menu().ExitFromMain();
    t.frames(2);
    // Without a prompt nothing could resume a frozen game, so the button must leave the time scale
    // alone.
    EXPECT_EQ(t->time().timeScale(), 1);
    EXPECT_EQ(countEvent("Exit"), 0);
}

TEST_F(MenuTest, RateOnTheRatePanelHidesItAtOnceAndAgainWhenTheCloseRoutineEnds) {
    open("MainMenu");
    object("RatePanel").setActive(true);
    menu()._RatePanelRate();
    EXPECT_FALSE(shown("RatePanel"));
    // The box opens with the scene, so finding it closed shows that the press started the closing
    // tween as well as hiding the panel.
    EXPECT_FALSE(object("RatePanel/Box").get<pkg::PanelTween>()->isOpen());
    EXPECT_EQ(t->settings().getInt("RateClicked"), 1);
    // The package name is put into the store's details address, with its space written as %20.
    EXPECT_EQ(t.platform().openedAddresses(),
              std::vector<std::string>{"https://store.test/store/apps/details?id=com.test.drive%20game"});
    // Unlike the main menu's rate button, this one logs no event of that value.
    EXPECT_EQ(countEvent("Rate"), 0);
    // Makes the second hiding visible. The close routine keeps running although the panel was
    // switched off, and ends between 0.7 and 0.8 s after the press.
    object("RatePanel").setActive(true);  // shown again meanwhile
    t.run(0.7);
    EXPECT_TRUE(shown("RatePanel"));
    t.run(0.1);
    EXPECT_FALSE(shown("RatePanel"));
}

TEST_F(MenuTest, NotNowOnTheRatePanelSetsTheFlagAndClosesIt) {
    open("MainMenu");
    object("RatePanel").setActive(true);
    menu().RatePanel_NotNow();
    // The flag is set at the press, while the panel itself stays up until the close routine ends.
    EXPECT_TRUE(GameManager::DontShowPop);
    t.run(0.7);
    EXPECT_TRUE(shown("RatePanel"));
    t.run(0.1);
    EXPECT_FALSE(shown("RatePanel"));
    // Declining must not store the key that marks a player as having rated.
    EXPECT_FALSE(t->settings().hasKey("RateClicked"));
}

TEST_F(MenuTest, TheLinksGoThroughThePlatformsOpenerAndTheirEvents) {
    struct Case {
        // The buttons' handlers share one signature, so a pointer to each can sit in the table and
        // be called on the menu of that round.
        void (game::MenuControllers::*press)();
        const char* address;
        const char* event;  // "" for none
        bool rateClicked;
    };
    const Case cases[] = {
        {&game::MenuControllers::Rateus, "https://store.test/store/apps/details?id=com.test.drive%20game", "Rate",
         true},
        {&game::MenuControllers::Moregames, "https://store.test/store/apps/dev?id=Maker&x=1", "MoreGames", false},
        {&game::MenuControllers::Policy_Btn, "https://maker.test/privacy", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The first case stores RateClicked. Without clearing the settings, the later cases would
        // find the key and fail.
        t->settings().deleteAll();
        open("MainMenu");
        // Opened addresses and events pile up over the rounds, so each round compares with the
        // counts taken before its press.
        size_t before = t.platform().openedAddresses().size();
        int events = static_cast<int>(pkg::analyticsOf(t.engine())->events().size());
        (menu().*c.press)();
        ASSERT_EQ(t.platform().openedAddresses().size(), before + 1);
        EXPECT_EQ(t.platform().openedAddresses().back(), c.address);
        EXPECT_EQ(t->settings().hasKey("RateClicked"), c.rateClicked);
        auto all = pkg::analyticsOf(t.engine())->events();
        // One more event than before, or the same number for the privacy link, which logs none.
        ASSERT_EQ(static_cast<int>(all.size()), events + (*c.event ? 1 : 0));
        if (*c.event) {
            EXPECT_EQ(all.back().name + "/" + *all.back().param + "/" + *all.back().value,
                      std::string("MainMenuEvents/ButtonClicked/") + c.event);
        }
    }
    // A link that is no web or store address is handed on unchanged, and the opener refuses it.
    menu().Privacy_Link = "javascript:alert(1)";
    menu().Policy_Btn();
    // The refused address was not added to the list, so its last entry is still the one from the
    // final round of the loop.
    EXPECT_EQ(t.platform().openedAddresses().back(), "https://maker.test/privacy");
    EXPECT_TRUE(
        t.log().contains("refused to open \"javascript:alert(1)\": only http, https and market addresses are opened"));
}
