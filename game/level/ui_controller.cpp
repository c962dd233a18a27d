/*
 * Turns HUD button presses and held keys into level actions: showing and hiding panels, stopping
 * and restarting time, switching control layouts and loading scenes. At wake-up it looks up the
 * scene's GameManager, and the later handlers read and change the level timer, tilt flag and
 * player car through it. Starting, resuming and moving on each run as a routine, so part of their
 * effect comes seconds after the press. A win is saved before its panel opens, because scripts on
 * that panel read the saved result.
 */
#include "game/level/ui_controller.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/common/analytics.h"
#include "game/common/player_settings.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/level/car_position.h"
#include "game/level/control_layout.h"
#include "game/level/game_manager.h"
#include "game/level/level_records.h"
#include "packages/crossinput/axis_touch_button.h"
#include "packages/crossinput/cross_input.h"
#include "packages/uitween/panel_tween.h"

namespace game {

md::Handle<UIController> UIController::UC;

// The controller that woke last is the one UC refers to. GM stays empty when the scene has no
// GameManager, which is why many handlers test it before use.
void UIController::awake() {
    UC = this;
    GM = engine().findObjectOfType<GameManager>();
    sendLevelEvent("LevelProgression", "Started");
}

void UIController::start() {
    // Every level, restart and next level starts on the layout the player chose last, unless
    // the level fixes one.
    if (auto fixed = controlSchemeFromName(fixedControlScheme)) applyControlScheme(*this, *fixed);
    else if (auto scheme = storedControlScheme(settings())) applyControlScheme(*this, *scheme);
    // The fallback above treats an unknown name just like an empty one, so this warning is the
    // only sign here that a level's fixed layout was misspelt.
    if (!fixedControlScheme.empty() && !controlSchemeFromName(fixedControlScheme))
        log().warning("UIController: no control layout \"" + fixedControlScheme + "\"; the player's is used");
}

void UIController::update() {
    // Once a frame for as long as each key or controller button is held (L and E, X and Y, unless
    // the player bound others); a bound controller button holds the action's virtual axis.
    md::Key fire = boundKey(settings(), "Fire"), respawn = boundKey(settings(), "Respawn");
    pkg::CrossInput& cross = pkg::CrossInput::of(engine());
    // Key and axis are alternatives: either is enough, and both held together still act once in a
    // frame. An action with no key bound can still be triggered through its axis.
    if ((fire != md::Key::None && input().key(fire)) || cross.axis(kFireAxis) > 0) FireMissile();
    if ((respawn != md::Key::None && input().key(respawn)) || cross.axis(kRespawnAxis) > 0) btn_Respawn();
}

void UIController::sendLevelEvent(const char* name, const char* parameter) {
    // The level being played: a scene switch asked for in this frame happens only at its end.
    LogAnalyticsEvent(engine(), name, parameter, levelValue(engine().activeSceneBuildIndex()));
}

// Looks for a child named "Panel_Anim" and plays the tween on it. A panel that lacks the child or
// the tween is left as it is, and the caller's own timing does not change.
void UIController::playPanelTween(md::GameObject& panel) {
    if (md::GameObject* anim = panel.findChild("Panel_Anim"))
        if (auto* tween = anim->get<pkg::PanelTween>()) tween->play();
}

// Covers the pedals of both the button and the tilt layout, so callers need not know which one is
// showing when the level ends. Unset handles are skipped.
void UIController::ReturnControlsToNeutral() {
    for (auto* button : {&RaceBtn, &BreakBtn, &RighBtn, &LeftBtn, &tiltBreakBtn, &tiltRaceBtn})
        if (*button) (*button)->returnToNeutral();
}

void UIController::Btn_LevelStart() { startRoutine("_LevelStart", _LevelStart()); }

// The panel has one second for its tween before the level begins and vehicle input is allowed.
// Level_Start stays active through that second, and PauseOnFocusLoss does not pause while it is
// active.
md::Routine UIController::_LevelStart() {
    if (Level_Start) playPanelTween(*Level_Start);
    co_await md::seconds(1);
    if (GM) GM->fireGameStart();
    setShown(Level_Start, false);
}

// Also called by PauseOnFocusLoss. The hidden pause button and the time scale of 0 are two of the
// signs it checks, so losing focus again while paused does not repeat the ad request or the event.
void UIController::_Btn_Pause() {
    if (GM) GM->startTimer = false;
    setShown(InGame, false);
    setShown(Btn_Pause, false);
    time().setTimeScale(0);
    setShown(Level_Pause, true);
    AdsManager::RequestInterstitial(engine(), AdsManager::AdScene::Pause, "Pause adssss");
    sendLevelEvent("LevelDesignEvents", "PauseClicked");
}

// Time runs again at once, so the level is already moving while the pause panel plays its tween;
// the routine hides the panel a second later.
void UIController::Btn_Resume() {
    if (Level_Pause) playPanelTween(*Level_Pause);
    time().setTimeScale(1);
    startRoutine("_Btn_Resume", _Btn_Resume());
}

md::Routine UIController::_Btn_Resume() {
    // Resuming always sets the timer running, also when it was not running before the pause.
    if (GM) GM->startTimer = true;
    setShown(InGame, true);
    // The in-level controls are back before this wait but the pause button only after it, so a
    // focus loss during this second does not pause the level again.
    co_await md::seconds(1);
    setShown(Btn_Pause, true);
    setShown(Level_Pause, false);
    sendLevelEvent("LevelDesignEvents", "ResumeClicked");
}

void UIController::Btn_Restart() {
    // Restart may be pressed while the level is paused, when the scale is still 0.
    time().setTimeScale(1);
    engine().loadScene(engine().activeSceneName());
    sendLevelEvent("LevelDesignEvents", "RestartClicked");
}

void UIController::Btn_Next() {
    time().setTimeScale(1);
    setShown(Level_Load, true);
    startRoutine("_Btn_Next_Co", _Btn_Next_Co());
}

// Goes to the menu's level selection, not straight into the following level. The loading panel
// opened by Btn_Next stays up for the five seconds before the scene is requested.
md::Routine UIController::_Btn_Next_Co() {
    setText(Txt_NextLvl, "");
    co_await md::seconds(5);
    GameManager::MenuScreen = "LevelSelect";
    engine().loadScene("1-Menu");
    sendLevelEvent("LevelDesignEvents", "NextLevelClicked");
}

void UIController::Btn_LevelSelect() {
    // The time scale is left alone: the menu scene sets it to 1 when it starts.
    GameManager::MenuScreen = "LevelSelect";
    engine().loadScene("1-Menu");
}

void UIController::Btn_MainMenu() {
    time().setTimeScale(1);
    // MenuScreen is class-wide and keeps its value across the scene load, which is how the choice
    // reaches the menu.
    GameManager::MenuScreen = "MainMenu";
    engine().loadScene("1-Menu");
    sendLevelEvent("LevelDesignEvents", "MainMenuClicked");
}

void UIController::LevelComplete() {
    ReturnControlsToNeutral();
    // Only completing the highest playable level raises it, by one, up to 11.
    int unlocked = settings().getInt(keys::kLevelsUnlocked, keys::kLevelsUnlockedDefault);
    // The build index serves as the level number, so a scene's place in the build order decides
    // both its record keys and what a win unlocks.
    int level = engine().activeSceneBuildIndex();
    // With 4 stored, winning level 4 stores 5, while winning level 2 again changes nothing.
    // Winning level 11 leaves 11 in place.
    if (unlocked == level && unlocked <= 10) settings().setInt(keys::kLevelsUnlocked, level + 1);
    // Before the panel opens: its stars and best time read the record.
    if (GM) recordLevelWin(settings(), level, starRating(GM->_threeStars, GM->_twoStars, GM->intTime), GM->startTime);
    // Copies the text the HUD timer is showing, so "01 : 23 : 45" appears on the panel as "01 : 23
    // : 45 s".
    if (Txt_Timer) setText(Txt_Level_Timer, Txt_Timer->text + " s");
    setShown(Level_Complete, true);
    AdsManager::RequestInterstitial(engine(), AdsManager::AdScene::Complete, "Complete adssss");
    sendLevelEvent("LevelProgression", "Completed");
}

// Unlike a win, a loss leaves the level record and the unlocked count untouched.
void UIController::LevelFail() {
    ReturnControlsToNeutral();
    setShown(Level_Fail, true);
    AdsManager::RequestInterstitial(engine(), AdsManager::AdScene::Fail, "Failed adssss");
    sendLevelEvent("LevelProgression", "Failed");
}

void UIController::btn_Respawn() {
    // E works in every level, also one whose level manager has no player car.
    if (!GM || !GM->PlayerCar) return;
    // The respawn script is looked up on the car at each call, so a car without a Car_Position
    // simply ignores the request.
    if (auto* respawn = GM->PlayerCar->get<Car_Position>()) respawn->SetPosition();
}

void UIController::FireMissile() {
    if (GM) GM->CreateMessile();  // L works in every scene with a HUD, also one without a level manager
}

void UIController::switchControl() {
    // Only a recognised fixed layout blocks switching. An unknown name leaves the player free to
    // switch, in line with the fallback in start.
    if (controlSchemeFromName(fixedControlScheme)) return;
    // Read before either object changes, since this one answer decides both: the wheel takes the
    // opposite state and the arrows take the wheel's old one.
    bool wheelShown = steeringWheel->activeInHierarchy();
    steeringWheel->setActive(!wheelShown);
    steeringArrows->setActive(wheelShown);
    storeControlScheme(settings(), shownControlScheme(*this));
}

// Toggles between tilt and on-screen buttons. The new flag is kept in a local so that the arrows,
// the icon and both pedal pairs follow the same state; the steering wheel object is not touched
// here.
void UIController::Switch() {
    if (controlSchemeFromName(fixedControlScheme)) return;
    bool tilt = GM->useTilt = !GM->useTilt;
    steeringArrows->setActive(!tilt);
    // The icon of the layout the next press switches to.
    if (auto* icon = SwitchButton->gameObject().get<md::Image>()) icon->sprite = tilt ? CarButtons : Tilt;
    // The two pedal pairs exclude each other: with tilt on, the tilt pair is active and the
    // ordinary pair is not.
    tiltBreakBtn->gameObject().setActive(tilt);
    tiltRaceBtn->gameObject().setActive(tilt);
    BreakBtn->gameObject().setActive(!tilt);
    RaceBtn->gameObject().setActive(!tilt);
    // Saved last, because the layout to store is taken from this controller after the changes
    // above.
    storeControlScheme(settings(), shownControlScheme(*this));
}

// Does nothing unless the focus panel is showing, so a call without an open focus has no effect.
void UIController::RemoveFoucus(md::GameObject* Obj) {
    if (FocusPanel->activeInHierarchy()) GameManager::RemoveFocus(Obj);
}

// Changes only the running flag; the time counted so far in startTime is kept.
void UIController::timer(bool condition) {
    if (GM) GM->startTimer = condition;
}

void UIController::reflect(md::Reflector<UIController>& r) {
    r.needs<GameManager>(md::PartnerPlace::Scene);
    // GM is listed as state, not as a field, since awake fills it in. Each required() marks the
    // field just before it, so a new entry must not be put between the two. ReSpawn,
    // fixedControlScheme, Tilt and CarButtons may be left unset. The classWide entry at the end
    // registers the function that clears UC.
    r.state<&UIController::GM>("GM")
        .field<&UIController::InGame>("InGame")
        .required()
        .field<&UIController::Btn_Pause>("Btn_Pause")
        .required()
        .field<&UIController::Level_Start>("Level_Start")
        .required()
        .field<&UIController::Level_Pause>("Level_Pause")
        .required()
        .field<&UIController::Level_Complete>("Level_Complete")
        .required()
        .field<&UIController::Level_Fail>("Level_Fail")
        .required()
        .field<&UIController::Level_Load>("Level_Load")
        .required()
        .field<&UIController::FocusPanel>("FocusPanel")
        .required()
        .field<&UIController::FadeImage>("FadeImage")
        .required()
        .field<&UIController::ReSpawn>("ReSpawn")
        .field<&UIController::RaceBtn>("RaceBtn")
        .required()
        .field<&UIController::BreakBtn>("BreakBtn")
        .required()
        .field<&UIController::RighBtn>("RighBtn")
        .required()
        .field<&UIController::LeftBtn>("LeftBtn")
        .required()
        .field<&UIController::tiltRaceBtn>("tiltRaceBtn")
        .required()
        .field<&UIController::tiltBreakBtn>("tiltBreakBtn")
        .required()
        .field<&UIController::steeringWheel>("steeringWheel")
        .required()
        .field<&UIController::steeringArrows>("steeringArrows")
        .required()
        .field<&UIController::SwitchButton>("SwitchButton")
        .required()
        .field<&UIController::fixedControlScheme>("fixedControlScheme")
        .field<&UIController::Tilt>("Tilt")
        .field<&UIController::CarButtons>("CarButtons")
        .field<&UIController::Txt_Task>("Txt_Task")
        .required()
        .field<&UIController::Txt_Chapter>("Txt_Chapter")
        .required()
        .field<&UIController::Txt_LvlDescription>("Txt_LvlDescription")
        .required()
        .field<&UIController::Txt_Score>("Txt_Score")
        .required()
        .field<&UIController::Txt_Timer>("Txt_Timer")
        .required()
        .field<&UIController::Txt_Level_Failed>("Txt_Level_Failed")
        .required()
        .field<&UIController::Txt_Level_Timer>("Txt_Level_Timer")
        .required()
        .field<&UIController::Txt_NextLvl>("Txt_NextLvl")
        .required()
        .op<&UIController::Btn_LevelStart>("Btn_LevelStart")
        .op<&UIController::_Btn_Pause>("_Btn_Pause")
        .op<&UIController::Btn_Resume>("Btn_Resume")
        .op<&UIController::Btn_Restart>("Btn_Restart")
        .op<&UIController::Btn_Next>("Btn_Next")
        .op<&UIController::Btn_LevelSelect>("Btn_LevelSelect")
        .op<&UIController::Btn_MainMenu>("Btn_MainMenu")
        .op<&UIController::btn_Respawn>("btn_Respawn")
        .op<&UIController::FireMissile>("FireMissile")
        .op<&UIController::switchControl>("switchControl")
        .op<&UIController::Switch>("Switch")
        .op<&UIController::RemoveFoucus>("RemoveFoucus")
        .op<&UIController::timer>("timer")
        .op<&UIController::LevelComplete>("LevelComplete")
        .op<&UIController::LevelFail>("LevelFail")
        .classWide(&UIController::resetClassWide);
}

}  // namespace game
