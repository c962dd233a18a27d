/*
 * Drives the menu scene as a chain of panels. awake picks the entry point from the static
 * GameManager::MenuScreen: main menu, level selection or splash. The splash leads to the choice of
 * controls or straight to the main menu, and the buttons start routines that move on from there.
 * Those routines share one pattern: fade to black, wait for the fade to finish, then swap panels,
 * while FadeToBlack itself schedules the fade back.
 */
#include "game/flow/menu_controllers.h"

#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"
#include "game/common/analytics.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/flow/black_fade.h"
#include "game/flow/control_choice.h"
#include "game/flow/exit.h"
#include "game/flow/store_page.h"
#include "game/level/game_manager.h"
#include "packages/uitween/panel_tween.h"

namespace game {
namespace {

void logButton(md::Engine& engine, const std::string& value) {
    LogAnalyticsEvent(engine, "MainMenuEvents", "ButtonClicked", value);
}

}  // namespace

void MenuControllers::awake() {
    // The waits and fades below run on scaled time and would stand still if the scale had been
    // left at 0.
    time().setTimeScale(1);
    if (GameManager::MenuScreen == "MainMenu") {
        setShown(MainMenuPanel, true);
        Menu_Anims();
        // Used once: the next load of this scene starts with the splash unless the value has been
        // set again.
        GameManager::MenuScreen.clear();
        FadeFromBlack();
    } else if (GameManager::MenuScreen == "LevelSelect") {
        startRoutine("Laoading_To_LevelSelection", Laoading_To_LevelSelection());
        GameManager::MenuScreen.clear();
        FadeFromBlack();
    } else {
        // A fresh start, or a value no level sends: the value stays for whoever reads it next.
        setShown(SplashPanel, true);
        startRoutine("_Loading", _Loading());
        FadeFromBlack();
    }
}

// With FadeWaitTime at 2, the screen is fully black after 2 s and clear again after 4 s.
void MenuControllers::FadeToBlack() {
    if (FadeScreen) fadeBlack(*FadeScreen, 0, 1, FadeWaitTime);
    // Every fade to black comes back by itself; the routines change panels while it is black.
    invoke("FadeFromBlack", FadeWaitTime);
}

void MenuControllers::FadeFromBlack() {
    if (FadeScreen) fadeBlack(*FadeScreen, 1, 0, FadeWaitTime);
}

void MenuControllers::Menu_Anims() {
    // Empty slots and buttons without a tween are passed over.
    for (auto& button : MenuButtons)
        if (auto* tween = button ? button->get<pkg::PanelTween>() : nullptr) tween->play();
}

// The disclaimer fades out from 3 s, the logo replaces it at 5 s and fades out from 12 s, and the
// splash ends at 14 s.
md::Routine MenuControllers::_Loading() {
    // The splash keeps its own pace, whatever FadeWaitTime says.
    co_await md::seconds(3);
    FadeToBlack();
    co_await md::seconds(2);
    setShown(Disclaimer, false);
    setShown(AccountLogo, true);
    co_await md::seconds(7);
    FadeToBlack();
    co_await md::seconds(2);
    endSplash();
}

// The common end of the full splash, the shortened one and a skip on the logo page.
void MenuControllers::endSplash() {
    setShown(SplashPanel, false);
    // From now on a returning player may skip the pages.
    settings().setInt(kSplashSeenKey, 1);
    // A first run chooses its controls before the main menu; the choice opens the menu.
    auto* choice = engine().findObjectOfType<ControlChoice>();
    // With a layout already stored, or no ControlChoice in the scene, the main menu opens at once;
    // otherwise choose opens it later.
    if (choice && choice->pending()) choice->open();
    else openMainMenu();
}

// The part of _Loading from the logo on, 9 s long, for a player who skipped the disclaimer. It is
// started under the name "_Loading" too, so a second skip stops it in the same way.
md::Routine MenuControllers::splashFromLogo() {
    co_await md::seconds(7);
    FadeToBlack();
    co_await md::seconds(2);
    endSplash();
}

void MenuControllers::skipSplashPage() {
    // endSplash hides the splash panel, so a press that comes after it does nothing here.
    if (!SplashPanel || !SplashPanel->activeInHierarchy()) return;
    // The page goes at once, with no fade left half done over the next.
    stopRoutine("_Loading");
    // A fade back may still be scheduled; if it ran later, it would turn the screen black again
    // over the next page.
    cancelInvoke("FadeFromBlack");
    if (FadeScreen) FadeScreen->setDrawnAlpha(0);
    if (Disclaimer && Disclaimer->activeInHierarchy()) {
        Disclaimer->setActive(false);
        setShown(AccountLogo, true);
        startRoutine("_Loading", splashFromLogo());
    } else {
        // The logo is the last page, so skipping it ends the splash.
        endSplash();
    }
}

void MenuControllers::openMainMenu() {
    setShown(MainMenuPanel, true);
    Menu_Anims();
}

void MenuControllers::BtnPlay() {
    Menu_Anims();
    startRoutine("MainMenu_To_LevelSelection", MainMenu_To_LevelSelection());
}

// The first fade hides the change from the menu to Loading_1, the second the change from Loading_1
// to the level list. With FadeWaitTime 1 and LoadingTime 3, the list appears after 0.75 + 1 + 3 +
// 1 = 5.75 s.
md::Routine MenuControllers::MainMenu_To_LevelSelection() {
    co_await md::seconds(0.75f);  // the buttons' closing tween runs meanwhile
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    setShown(Loading_1, true);
    setShown(MainMenuPanel, false);
    co_await md::seconds(LoadingTime);
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    showLevelSelection();
    logButton(engine(), "PlayButton");
}

// The way in from a level: there is no menu to fade out, so Loading_1 is shown from the start and
// only the second fade of the Play path remains.
md::Routine MenuControllers::Laoading_To_LevelSelection() {
    setShown(Loading_1, true);
    startRoutine("loading1Ad", loading1Ad());
    co_await md::seconds(LoadingTime);
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    showLevelSelection();
}

// Both callers wait out a fade to black first, so the swap happens behind the black screen.
void MenuControllers::showLevelSelection() {
    setShown(Loading_1, false);
    setShown(LevelSelectPanel, true);
    Menu_Anims();
}

md::Routine MenuControllers::loading1Ad() {
    co_await md::seconds(0);
    log().info("Loading_1 ad");
}

void MenuControllers::BtnBack() { startRoutine("LevelSelection_To_MainMenu", LevelSelection_To_MainMenu()); }

// Going back needs one fade and no loading panel, so it takes FadeWaitTime alone.
md::Routine MenuControllers::LevelSelection_To_MainMenu() {
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    setShown(LevelSelectPanel, false);
    setShown(MainMenuPanel, true);
    FadeFromBlack();
}

// levelIndex reaches loadScene unchanged, so a button's argument must be the scene's own index
// there.
void MenuControllers::LevelLoader(int levelIndex) {
    // Counted at the press, not when the level's scene arrives.
    ++GameManager::RatePopUpCounter;
    startRoutine("LevelSelection_To_GamePlay", LevelSelection_To_GamePlay(levelIndex));
}

md::Routine MenuControllers::LevelSelection_To_GamePlay(int LevelIndex) {
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    setShown(Loading_2, true);
    setShown(LevelSelectPanel, false);
    co_await md::seconds(LoadingTime);
    FadeToBlack();
    co_await md::seconds(FadeWaitTime);
    engine().loadScene(LevelIndex);  // the switch comes at the end of this frame
    // Still runs in this scene, as does the log call after it, because the load waits for the end
    // of the frame.
    AdsManager::RequestInterstitial(engine(), AdsManager::AdScene::Loading2, "Loading adssss");
    logButton(engine(), "LevelSelection:" + std::to_string(LevelIndex));
}

void MenuControllers::Rateus() {
    // Set by the press itself, so it records that the player went to the store page, not that a
    // rating was given.
    settings().setInt(keys::kRateClicked, 1);
    openStorePage(engine(), Rate_Link);
    logButton(engine(), "Rate");
}

void MenuControllers::Moregames() {
    platform().openAddress(Account_Link);
    logButton(engine(), "MoreGames");
}

void MenuControllers::Policy_Btn() { platform().openAddress(Privacy_Link); }

void MenuControllers::ExitFromMain() {
    // The prompt may come from an earlier scene, so it is looked up by type; without one the
    // button does nothing.
    if (auto* prompt = engine().findObjectOfType<exit>()) prompt->Exit();
}

void MenuControllers::RatePanel_Close() { startRoutine("_RatePanelClose", _RatePanelClose()); }

void MenuControllers::RatePanel_NotNow() {
    // A static, so it outlasts this scene, but it is not written to the settings here.
    // RatePanel_Close leaves it alone.
    GameManager::DontShowPop = true;
    startRoutine("_RatePanelClose", _RatePanelClose());
}

void MenuControllers::_RatePanelRate() {
    settings().setInt(keys::kRateClicked, 1);
    startRoutine("_RatePanelClose", _RatePanelClose());
    // Hidden at once; the close routine hides it again when its wait is over.
    setShown(RatePanel, false);
    openStorePage(engine(), Rate_Link);
}

// The pop-up gets 0.75 s for its closing tween, which hiding the panel at once would cut short.
// Without a tween the wait stays the same.
md::Routine MenuControllers::_RatePanelClose() {
    if (auto* tween = RatePopUp ? RatePopUp->get<pkg::PanelTween>() : nullptr) tween->close();
    co_await md::seconds(0.75f);
    setShown(RatePanel, false);
}

// The two wait times have a lower bound of 0 and no upper one, since they serve as waits and fade
// lengths. "FadeFromBlack" is also the string given to invoke and cancelInvoke above, so those
// must change together with its entry here.
void MenuControllers::reflect(md::Reflector<MenuControllers>& r) {
    r.field<&MenuControllers::MainMenuPanel>("MainMenuPanel")
        .required()
        .field<&MenuControllers::LevelSelectPanel>("LevelSelectPanel")
        .required()
        .field<&MenuControllers::SplashPanel>("SplashPanel")
        .required()
        .field<&MenuControllers::Disclaimer>("Disclaimer")
        .required()
        .field<&MenuControllers::AccountLogo>("AccountLogo")
        .required()
        .field<&MenuControllers::RatePanel>("RatePanel")
        .required()
        .field<&MenuControllers::RatePopUp>("RatePopUp")
        .required()
        .field<&MenuControllers::FadeScreen>("FadeScreen")
        .required()
        .field<&MenuControllers::Loading_1>("Loading_1")
        .required()
        .field<&MenuControllers::Loading_2>("Loading_2")
        .required()
        .field<&MenuControllers::MenuButtons>("MenuButtons")
        .field<&MenuControllers::FadeWaitTime>("FadeWaitTime")
        .range(0, md::kNoLimit)
        .field<&MenuControllers::LoadingTime>("LoadingTime")
        .range(0, md::kNoLimit)
        .field<&MenuControllers::Privacy_Link>("Privacy_Link")
        .field<&MenuControllers::Account_Link>("Account_Link")
        .field<&MenuControllers::Rate_Link>("Rate_Link")
        .op<&MenuControllers::BtnPlay>("BtnPlay")
        .op<&MenuControllers::BtnBack>("BtnBack")
        .op<&MenuControllers::LevelLoader>("LevelLoader")
        .op<&MenuControllers::Rateus>("Rateus")
        .op<&MenuControllers::Moregames>("Moregames")
        .op<&MenuControllers::Policy_Btn>("Policy_Btn")
        .op<&MenuControllers::ExitFromMain>("ExitFromMain")
        .op<&MenuControllers::RatePanel_Close>("RatePanel_Close")
        .op<&MenuControllers::RatePanel_NotNow>("RatePanel_NotNow")
        .op<&MenuControllers::_RatePanelRate>("_RatePanelRate")
        .op<&MenuControllers::Menu_Anims>("Menu_Anims")
        .op<&MenuControllers::FadeToBlack>("FadeToBlack")
        .op<&MenuControllers::FadeFromBlack>("FadeFromBlack");
}

}  // namespace game
