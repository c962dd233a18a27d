#pragma once
// The hub of a level: the class-wide fields through which mission scripts end a level and tell
// the menu which screen to open, the HUD texts at the start, the vehicle spawn and fade-in, the
// level timer and score, the complete and fail sequences that end in the HUD's panels, and small
// services for the level's scripts and scene events.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class UIController;

class GameManager : public md::Behaviour {
public:
    // Class-wide: one value for the whole run; loading a scene does not reset them.
    static md::Handle<GameManager> GM;
    static md::Handle<UIController> UC;
    static bool Level_Complete;
    static bool Level_Failed;
    static std::string LevelFailed_Cause;
    static bool GameOver;
    static std::string MenuScreen;
    static int RatePopUpCounter;
    static bool DontShowPop;
    static bool isInAir;

    bool Activatecheck = false;
    int vehicleIndex = 0;
    md::Handle<UIController> uicontroller;
    md::Handle<md::GameObject> PlayerCar;
    md::Handle<md::GameObject> _go_Rocket1;
    md::TemplateRef _go_missile;
    int levelEnemies = 0;
    int enemiesDefeated = 0;
    std::string Txt_Chapter;
    std::string Txt_LvlDescription;
    std::string InstructionText;
    std::vector<std::string> Starting_Story;
    std::vector<std::string> Story;
    md::CustomEvents GameStartEvent;
    bool startTimer = false;
    float startTime = 0;
    int intTime = 0;
    float _threeStars = 0;
    float _twoStars = 0;
    bool useTilt = false;

    void awake() override;
    void start() override;
    void update() override;

    void callLevelComplete(float wait);
    void callLevelFail(std::string failCause);
    md::Routine LevelComplete(float wait);
    // Without a cause, the fail text is `LevelFailed_Cause`.
    md::Routine LevelFail(std::optional<std::string> failCause);
    void timer(bool condition);
    void Score(int num);
    void Change_Task(std::string task);
    static void ChangeFoucs(md::GameObject* Obj);
    static void RemoveFocus(md::GameObject* Obj);
    void FadeToBlack();
    void FadeFromBlack();
    void FinishLine();
    void CreateMessile();
    md::Routine LevelStart();

    // Play begins: fires `GameStartEvent`. The player's vehicle takes no input before this.
    void fireGameStart();
    bool gameStarted() const { return gameStarted_; }
    // Whether the player's vehicle may take input: once the level has started, and in a scene
    // without a level manager (a test drive).
    static bool vehicleInputAllowed() { return !GM || GM->gameStarted_; }

    // "mm : ss : hh"; also sets `intTime` to the whole seconds shown.
    std::string FormatTime(float time);

    static void reflect(md::Reflector<GameManager>& r);
    static void resetClassWide();

private:
    md::Routine waitActivate();
    md::Routine LevelCompleteAd();
    md::Routine LevelFailAd();
    md::Routine carDrag();
    void writeScore();
    void fade(float from, float to);

    bool gameStarted_ = false;
};

}  // namespace game
