/*
 * Runs one level: its clock, score, win and loss, screen fades and missile. Other code ends a
 * level either through callLevelComplete and callLevelFail or by raising the static flags, which
 * update() turns into the same routines. Those routines set GameOver, hide the in-game HUD, wait,
 * and then have the UIController show the result. GM and UC are static handles to the present
 * level's objects, set in awake(), so code that uses them must run after it.
 */
#include "game/level/game_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/scene_refs.h"
#include "game/level/level_records.h"
#include "game/level/ui_controller.h"
#include "packages/crossinput/axis_touch_button.h"
#include "packages/vehicle/vehicle_selector.h"

namespace game {

// Static storage starts value-initialised, which is also where resetClassWide puts them back.
md::Handle<GameManager> GameManager::GM;
md::Handle<UIController> GameManager::UC;
bool GameManager::Level_Complete;
bool GameManager::Level_Failed;
std::string GameManager::LevelFailed_Cause;
bool GameManager::GameOver;
std::string GameManager::MenuScreen;
int GameManager::RatePopUpCounter;
bool GameManager::DontShowPop;
bool GameManager::isInAir;

// A new static member must be added to this list, or it keeps its value when the class-wide state
// is reset.
void GameManager::resetClassWide() {
    md::resetToStart(GM, UC, Level_Complete, Level_Failed, LevelFailed_Cause, GameOver, MenuScreen, RatePopUpCounter,
                     DontShowPop, isInAir);
}

void GameManager::awake() {
    platform().requestResolution(1280, 720, true);
    // Set before the HUD is looked up, so GM is valid even in a level without one.
    GM = this;
    uicontroller = engine().findObjectOfType<UIController>();
    // A level starts with none of the flags the level before may have raised in its last frames
    // (a police touch after its win, the car left in the air): loaded through the menu, it would
    // otherwise end or fly at once.
    GameOver = Level_Complete = Level_Failed = isInAir = false;
    UC = uicontroller;
    // A level without its HUD is refused when it loads; should one run anyway, play goes on unseen.
    if (!uicontroller) return log().warning("GameManager: the level has no UIController; nothing is shown");
    // From here on the HUD exists; the other methods test uicontroller again because they can also
    // run without it.
    UIController& hud = *uicontroller;
    setText(hud.Txt_Task, InstructionText);
    setText(hud.Txt_Chapter, Txt_Chapter);
    setText(hud.Txt_LvlDescription, Txt_LvlDescription);
    writeScore();
    // No pedal or steering input stays pressed from an earlier scene.
    hud.ReturnControlsToNeutral();
}

void GameManager::start() {
    if (Activatecheck) startRoutine("waitActivate", waitActivate());
}

// The vehicle is spawned before the fade starts, so it is in place when the picture clears. The
// HUD is looked up after the wait, not before it.
md::Routine GameManager::waitActivate() {
    co_await md::seconds(0.5f);
    if (auto* selector = uicontroller ? uicontroller->gameObject().get<pkg::VehicleSelector>() : nullptr)
        selector->spawnVehicle(vehicleIndex);
    FadeFromBlack();
}

// Each flag is lowered as soon as its routine has been started, so one raise starts one routine
// and not one in every frame.
void GameManager::update() {
    if (Level_Complete) {
        startRoutine("LevelComplete", LevelComplete(0));
        Level_Complete = false;
    }
    if (Level_Failed) {
        // No cause is passed, so the routine takes the text from LevelFailed_Cause; whoever raises
        // the flag must set that as well.
        startRoutine("LevelFail", LevelFail(std::nullopt));
        Level_Failed = false;
    }
    if (startTimer) {
        // Adds to startTime and never resets it, so stopping and starting the timer carries on
        // from the same time.
        startTime += time().deltaTime();
        if (uicontroller) setText(uicontroller->Txt_Timer, FormatTime(startTime));
    }
}

// Also stores the whole seconds in intTime, so it is more than a formatter. 61.47 s is 6147
// hundredths, and the integer division gives 61; 59.996 s rounds to 6000 and gives 60.
std::string GameManager::FormatTime(float time) {
    // The whole seconds the text shows (after its rounding to hundredths) are the level's time.
    intTime = static_cast<int>(std::llround(static_cast<double>(time) * 100.0) / 100);
    return formatLevelTime(time);
}

void GameManager::writeScore() {
    if (uicontroller)
        setText(uicontroller->Txt_Score, std::to_string(enemiesDefeated) + " / " + std::to_string(levelEnemies));
}

// Adds num to the count without limiting it to levelEnemies.
void GameManager::Score(int num) {
    enemiesDefeated += num;
    writeScore();
}

void GameManager::callLevelComplete(float wait) { startRoutine("LevelComplete", LevelComplete(wait)); }

void GameManager::callLevelFail(std::string failCause) { startRoutine("LevelFail", LevelFail(std::move(failCause))); }

// The result appears 2 seconds after the given wait: a wait of 1.5 shows it after 3.5 s, and a win
// by flag, with wait 0, after 2 s.
md::Routine GameManager::LevelComplete(float wait) {
    GameOver = true;
    if (uicontroller) setShown(uicontroller->InGame, false);
    co_await md::seconds(wait);
    co_await md::seconds(2);
    // Runs as a routine of its own, so its delay does not hold back the result screen.
    startRoutine("LevelCompleteAd", LevelCompleteAd());
    if (uicontroller) uicontroller->LevelComplete();
}

md::Routine GameManager::LevelCompleteAd() {
    co_await md::seconds(0.1f);
    log().info("Level Complete ad");
}

// The cause is taken by value because a routine outlives the call that starts it; a reference
// could dangle after the first wait.
md::Routine GameManager::LevelFail(std::optional<std::string> failCause) {
    if (uicontroller) setText(uicontroller->Txt_Level_Failed, failCause ? *failCause : LevelFailed_Cause);
    GameOver = true;
    if (uicontroller) setShown(uicontroller->InGame, false);
    // The fade is given the same 2 as the wait below, so the result comes up as the picture
    // reaches black.
    FadeToBlack();
    co_await md::seconds(2);
    startRoutine("LevelFailAd", LevelFailAd());
    if (uicontroller) uicontroller->LevelFail();
}

md::Routine GameManager::LevelFailAd() {
    co_await md::seconds(0);
    log().info("Level Fail ad");
}

void GameManager::timer(bool condition) { startTimer = condition; }

void GameManager::Change_Task(std::string task) {
    if (uicontroller) setText(uicontroller->Txt_Task, std::move(task));
}

// Shows the focus panel even when Obj is null; an object that is given becomes a child of the
// panel.
void GameManager::ChangeFoucs(md::GameObject* Obj) {
    if (!UC || !UC->FocusPanel) return;
    md::GameObject& panel = *UC->FocusPanel;
    panel.setActive(true);
    if (Obj) Obj->setParent(&panel, true);
}

// Hides the panel together with what was moved under it, so the argument is not needed.
void GameManager::RemoveFocus(md::GameObject*) {
    if (UC) setShown(UC->FocusPanel, false);
}

void GameManager::fade(float from, float to) {
    if (!uicontroller || !uicontroller->FadeImage) return;
    md::Image& image = *uicontroller->FadeImage;
    image.color = md::Color::black();
    // The starting alpha is set first, so the fade begins at from whatever an earlier fade left
    // behind.
    image.setDrawnAlpha(from);
    image.crossFadeAlpha(to, 2);
}

void GameManager::FadeToBlack() { fade(0, 1); }
void GameManager::FadeFromBlack() { fade(1, 0); }

// Hides the in-game HUD and brakes the car, but does not itself set GameOver or show a result.
void GameManager::FinishLine() {
    if (uicontroller) setShown(uicontroller->InGame, false);
    startRoutine("carDrag", carDrag());
}

md::Routine GameManager::carDrag() {
    // Thirty steps of 0.1 s add 30 to the drag over about 3 s, so the car slows gradually. The car
    // and its body are looked up again at each step, as either may go away during the waits.
    for (int i = 0; i < 30; ++i) {
        co_await md::seconds(0.1f);
        if (auto* body = PlayerCar ? PlayerCar->get<md::Rigidbody>() : nullptr) body->setDrag(body->drag() + 1);
    }
}

void GameManager::CreateMessile() {
    // L and the fire button reach this in every level; a level without a launcher must not crash.
    if (!_go_Rocket1 || !PlayerCar) {
        log().warning("CreateMessile: the level has no launch point (_go_Rocket1) or no PlayerCar");
        return;
    }
    md::GameObject* missile =
        engine().instantiate(_go_missile, _go_Rocket1->transform().position(), md::Quat::identity());
    if (!missile) return;
    md::Vec3 car = PlayerCar->transform().eulerAngles();
    // The turn must come before the impulse, whose direction is read from the missile's own
    // forward axis. The pitch is 5 degrees less than the car's: a level car gives -5.
    missile->transform().setEulerAngles({car.x - 5, car.y, car.z});
    if (auto* body = missile->get<md::Rigidbody>())
        body->addForce(missile->transform().forward() * 50, md::ForceMode::Impulse);
}

void GameManager::fireGameStart() {
    // Set before the event fires, so a listener that asks already finds the game started.
    gameStarted_ = true;
    GameStartEvent.fire();
}

md::Routine GameManager::LevelStart() {
    co_await md::seconds(1);
    if (uicontroller) setShown(uicontroller->Level_Start, true);
}

void GameManager::reflect(md::Reflector<GameManager>& r) {
    // The level manager writes the HUD's texts when it is created.
    r.needs<UIController>(md::PartnerPlace::Scene);
    // A range limits the field named just before it, so the two must stay together when entries
    // are moved. uicontroller and intTime are registered as state because the code sets them while
    // the level runs.
    r.field<&GameManager::Activatecheck>("Activatecheck")
        .field<&GameManager::vehicleIndex>("vehicleIndex")
        .range(0, md::kNoLimit)
        .state<&GameManager::uicontroller>("uicontroller")
        .field<&GameManager::PlayerCar>("PlayerCar")
        .field<&GameManager::_go_Rocket1>("_go_Rocket1")
        .field<&GameManager::_go_missile>("_go_missile")
        .field<&GameManager::levelEnemies>("levelEnemies")
        .range(0, md::kNoLimit)
        .field<&GameManager::enemiesDefeated>("enemiesDefeated")
        .field<&GameManager::Txt_Chapter>("Txt_Chapter")
        .field<&GameManager::Txt_LvlDescription>("Txt_LvlDescription")
        .field<&GameManager::InstructionText>("InstructionText")
        .field<&GameManager::Starting_Story>("Starting_Story")
        .field<&GameManager::Story>("Story")
        .field<&GameManager::GameStartEvent>("GameStartEvent")
        .field<&GameManager::startTimer>("startTimer")
        .field<&GameManager::startTime>("startTime")
        .state<&GameManager::intTime>("intTime")
        .field<&GameManager::_threeStars>("_threeStars")
        .range(0, md::kNoLimit)
        .field<&GameManager::_twoStars>("_twoStars")
        .range(0, md::kNoLimit)
        .field<&GameManager::useTilt>("useTilt")
        .op<&GameManager::callLevelComplete>("callLevelComplete")
        .op<&GameManager::callLevelFail>("callLevelFail")
        .op<&GameManager::timer>("timer")
        .op<&GameManager::Score>("Score")
        .op<&GameManager::Change_Task>("Change_Task")
        .op<&GameManager::ChangeFoucs>("ChangeFoucs")
        .op<&GameManager::RemoveFocus>("RemoveFocus")
        .op<&GameManager::FadeToBlack>("FadeToBlack")
        .op<&GameManager::FadeFromBlack>("FadeFromBlack")
        .op<&GameManager::FinishLine>("FinishLine")
        .op<&GameManager::CreateMessile>("CreateMessile")
        .op<&GameManager::LevelStart>("LevelStart")
        .classWide(&GameManager::resetClassWide);
}

}  // namespace game
