// Ads in the shipped game: the menu's ad manager with its placement table, the ad screen above the
// HUD at the end of a level, the rotation and the fall-back as the log tells them, and the
// "ShowAds" switch. The player has answered the consent question with Yes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_manager.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/ads/ad_screen.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::AdsManager;

namespace {

class AdsInGame : public ::testing::Test {
protected:
    AdsInGame() : t({}, MD_SOURCE_CONTENT) {
        t->settings().setInt("showConsent", 1);
        t->settings().setInt("setConsent", 1);
        t->settings().setInt("LevelsUnlocked", 8);
    }
    // The menu starts the networks with the stored answer; their first ads load meanwhile.
    void openMenu() {
        t.log().clear();
        ASSERT_TRUE(t->loadSceneNow("1-Menu"));
        t.run(2.5);
        ASSERT_EQ(t.log().count("Consent Given as True"), 1);
    }
    // A stand-in level (tests/fixtures/ads/stand-in-level.json: the HUD, a level manager and a
    // win three seconds after START) from its start panel to its end panel, as build index 8.
    void playLevelToItsEnd(bool win) {
        std::ifstream in(MD_TEST_FIXTURES "/ads/stand-in-level.json");
        ASSERT_TRUE(t->loadSceneFromJson("Level-8", nlohmann::json::parse(in), 8));
        t.run(1);
        game::UIController::UC->Btn_LevelStart();
        if (!win) game::GameManager::GM->callLevelFail("Test");
        t.run(6.1);
    }
    pkg::AdScreen& screen() { return *t->findObjectOfType<pkg::AdScreen>(); }
    bool cardShown() { return t->find("AdsManager/AdScreen/AdFullScreen") != nullptr; }
    // A finger down on the element's centre; true when it pressed `button`.
    bool tapPresses(GameObject& element, Button& button) {
        Vec2 centre = UiSystem::of(t.engine())->screenRect(element, true)->center();
        t->input().queueTouch(1, TouchPhase::Began, centre);
        t.frames(1);
        bool pressed = button.isPressed();
        t->input().queueTouch(1, TouchPhase::Ended, centre);
        t.frames(1);
        return pressed;
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(AdsInGame, TheEndOfALevelShowsAnInterstitialOverThePanelThatThePlayerClosesAfterItsCountdown) {
    struct Case {
        bool win;
        const char* request;
        const char* shown;
        const char* field;
        const char* panelButton;
    };
    for (const Case& c : {Case{true, "Complete adssss", "Admob shows an interstitial for Complete",
                               "Interstitial for Complete", "HUD/Level_Complete/Panel_Anim/Next"},
                          Case{false, "Failed adssss", "Applovin shows an interstitial for Fail",
                               "Interstitial for Fail", "HUD/Level_Fail/Panel_Anim/Restart"}}) {
        SCOPED_TRACE(c.request);
        openMenu();
        playLevelToItsEnd(c.win);
        ASSERT_EQ(t.log().count(c.request), 1);
        EXPECT_EQ(t.log().count(c.shown), 1);
        ASSERT_TRUE(cardShown());
        EXPECT_EQ(c.win ? screen().admobShowing : screen().applovinShowing, c.field);
        // The panel's button lies under the card: the card takes the finger.
        GameObject* under = t->find(c.panelButton);
        ASSERT_NE(under, nullptr);
        EXPECT_FALSE(tapPresses(*under, *under->get<Button>()));
        // Closable only once its countdown is over.
        screen().Close();
        t.frames(1);
        EXPECT_TRUE(cardShown());
        EXPECT_EQ(t->find("AdsManager/AdScreen/AdFullScreen/AdCard/AdClose"), nullptr);
        t.run(3);
        GameObject* close = t->find("AdsManager/AdScreen/AdFullScreen/AdCard/AdClose");
        ASSERT_NE(close, nullptr);
        tapPresses(*close, *close->get<Button>());
        EXPECT_FALSE(cardShown());
        EXPECT_EQ(screen().admobShowing + screen().applovinShowing + screen().zorvatShowing, "");
        EXPECT_TRUE(tapPresses(*under, *under->get<Button>()));
        t->settings().setInt("LevelsUnlocked", 8);
    }
}

TEST_F(AdsInGame, APlacementsRotationAndItsFallBackAsTheLogTellsThem) {
    openMenu();
    // Pause rotates the first and the third network and falls back on the second; the first
    // network's interstitial is not reloaded after its show, so its next turn falls back.
    std::vector<std::vector<std::string>> turns;
    for (int i = 0; i < 3; ++i) {
        t.log().clear();
        AdsManager::RequestInterstitial(t.engine(), AdsManager::AdScene::Pause, "Pause adssss");
        turns.push_back(t.log().messages());
        t.run(6.5);  // the ad closes by itself
    }
    using Lines = std::vector<std::string>;
    EXPECT_EQ(turns[0], (Lines{"Pause adssss", "Admob shows an interstitial for Pause"}));
    EXPECT_EQ(turns[1], (Lines{"Pause adssss", "ShowInter_Applovin_Bhair", "ShowInter_Applovin",
                               "Applovin shows an interstitial for Pause"}));
    EXPECT_EQ(turns[2], (Lines{"Pause adssss", "Zorvat shows an interstitial for Pause"}));

    // The menu again (back from a level): its copy of the ad manager goes, with its screen, and
    // the rotation goes on where it was.
    AdsManager* first = AdsManager::Instance.get();
    openMenu();
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(t->findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(t->findObjectsOfType<pkg::AdScreen>().size(), 1u);
    EXPECT_EQ(first->adPlaceholdersList[3].interstitialAdCallIndex, 1);
}

TEST_F(AdsInGame, ShowAdsOneShowsNothingAtTheEndOfALevel) {
    t->settings().setInt("ShowAds", 1);
    openMenu();
    playLevelToItsEnd(true);
    ASSERT_TRUE(game::UIController::UC->Level_Complete->activeSelf());
    EXPECT_EQ(t.log().count("Complete adssss"), 0);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(screen().admobShowing + screen().applovinShowing + screen().zorvatShowing, "");
}

TEST_F(AdsInGame, ARewardedVideoCountsDownToItsRewardAndBannersStandAtTheScreensEdges) {
    openMenu();
    ASSERT_TRUE(AdsManager::Instance->ShowRewardedVideo(6));
    t.frames(1);
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(screen().admobShowing, "RewardedVideo for Rewarded");
    EXPECT_EQ(screen().countdown->text, "Reward in 6 s");
    EXPECT_EQ(screen().closeLabel->text, "SKIP (NO REWARD)");
    t.run(3);
    EXPECT_EQ(screen().countdown->text, "Reward in 3 s");
    EXPECT_EQ(t.log().count("Reward Given"), 0);
    t.run(3.2);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(t.log().count("Reward Given"), 1);

    // The main menu's placement has the small banner, the loading one the big banner.
    AdsManager::Instance->ShowBanner(0);
    AdsManager::Instance->ShowBigBanner(1);
    t.frames(1);
    EXPECT_EQ(screen().bannersShowing, "Banner, BigBanner");
    auto* ui = UiSystem::of(t.engine());
    GameObject* small = t->find("AdsManager/AdScreen/AdBanner");
    GameObject* big = t->find("AdsManager/AdScreen/AdBigBanner");
    ASSERT_TRUE(small && big);
    Rect screenRect = *ui->screenRect(*t->find("AdsManager/AdScreen"), true);
    Rect top = *ui->screenRect(*small, true);
    Rect corner = *ui->screenRect(*big, true);
    // Screen rectangles run downwards from the top left.
    EXPECT_EQ(top, (Rect{{480, 0}, {800, 50}}));
    EXPECT_EQ(corner, (Rect{{980, 470}, {1280, 720}}));
    EXPECT_EQ(screenRect, (Rect{{0, 0}, {1280, 720}}));
    AdsManager::Instance->HideBanner();
    AdsManager::Instance->HideBigBanner();
    t.frames(1);
    EXPECT_EQ(screen().bannersShowing, "");
    EXPECT_EQ(t->find("AdsManager/AdScreen/AdBanner"), nullptr);
}
