#pragma once
// The HUD of a level: the in-level controls, timer, score and objective texts, and the
// level-start, pause, complete, fail and loading panels. Its operations are bound to the HUD's
// buttons; it runs pause and resume, the control layouts, leaving for the menu, unlocking the
// next level, the interstitials of the pause, complete and fail screens, and the level's events.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Text;
class Image;
class Button;
}  // namespace md

namespace pkg {
class AxisTouchButton;
}

namespace game {

class GameManager;

class UIController : public md::Behaviour {
public:
    static md::Handle<UIController> UC;

    md::Handle<GameManager> GM;
    md::Handle<md::GameObject> InGame;
    md::Handle<md::GameObject> Btn_Pause;
    md::Handle<md::GameObject> Level_Start;
    md::Handle<md::GameObject> Level_Pause;
    md::Handle<md::GameObject> Level_Complete;
    md::Handle<md::GameObject> Level_Fail;
    md::Handle<md::GameObject> Level_Load;
    md::Handle<md::GameObject> FocusPanel;
    md::Handle<md::Image> FadeImage;
    md::Handle<md::GameObject> ReSpawn;
    md::Handle<pkg::AxisTouchButton> RaceBtn;
    md::Handle<pkg::AxisTouchButton> BreakBtn;
    md::Handle<pkg::AxisTouchButton> RighBtn;
    md::Handle<pkg::AxisTouchButton> LeftBtn;
    md::Handle<pkg::AxisTouchButton> tiltRaceBtn;
    md::Handle<pkg::AxisTouchButton> tiltBreakBtn;
    md::Handle<md::GameObject> steeringWheel;
    md::Handle<md::GameObject> steeringArrows;
    md::Handle<md::Button> SwitchButton;
    // A level whose vehicle steers one way only names its layout here ("wheel", "buttons",
    // "tilt"); empty, the level starts on the layout the player chose.
    std::string fixedControlScheme;
    std::string Tilt;
    std::string CarButtons;
    md::Handle<md::Text> Txt_Task;
    md::Handle<md::Text> Txt_Chapter;
    md::Handle<md::Text> Txt_LvlDescription;
    md::Handle<md::Text> Txt_Score;
    md::Handle<md::Text> Txt_Timer;
    md::Handle<md::Text> Txt_Level_Failed;
    md::Handle<md::Text> Txt_Level_Timer;
    md::Handle<md::Text> Txt_NextLvl;

    void awake() override;
    void start() override;
    void update() override;

    void Btn_LevelStart();
    void _Btn_Pause();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_Next();
    void Btn_LevelSelect();
    void Btn_MainMenu();
    void btn_Respawn();
    void FireMissile();
    void switchControl();
    void Switch();
    void RemoveFoucus(md::GameObject* Obj);
    void timer(bool condition);
    void LevelComplete();
    void LevelFail();

    // Returns the six pedal and steering buttons' virtual axes to neutral.
    void ReturnControlsToNeutral();

    static void reflect(md::Reflector<UIController>& r);
    static void resetClassWide() { UC.reset(); }

private:
    md::Routine _LevelStart();
    md::Routine _Btn_Resume();
    md::Routine _Btn_Next_Co();
    void playPanelTween(md::GameObject& panel);
    void sendLevelEvent(const char* name, const char* parameter);
};

}  // namespace game
