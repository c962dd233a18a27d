#pragma once
// The menu scene: the start-up splash on a fresh start, the main menu, the level selection, the
// loading overlays between them, the fades through black, the start of a level, the menu's own
// rate panel, the store, more-games and privacy links, and the exit button. A level scene tells it
// which screen to open through `GameManager::MenuScreen`. Every wait and fade is in scaled time.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Image;
}

namespace game {

class MenuControllers : public md::Behaviour {
public:
    md::Handle<md::GameObject> MainMenuPanel;
    md::Handle<md::GameObject> LevelSelectPanel;
    md::Handle<md::GameObject> SplashPanel;
    md::Handle<md::GameObject> Disclaimer;
    md::Handle<md::GameObject> AccountLogo;
    md::Handle<md::GameObject> RatePanel;
    md::Handle<md::GameObject> RatePopUp;
    md::Handle<md::Image> FadeScreen;
    md::Handle<md::GameObject> Loading_1;
    md::Handle<md::GameObject> Loading_2;
    std::vector<md::Handle<md::GameObject>> MenuButtons;
    float FadeWaitTime = 1;
    float LoadingTime = 5;
    std::string Privacy_Link;
    std::string Account_Link;
    std::string Rate_Link;

    void awake() override;

    void BtnPlay();
    void BtnBack();
    void LevelLoader(int levelIndex);
    void Rateus();
    void Moregames();
    void Policy_Btn();
    void ExitFromMain();
    void RatePanel_Close();
    void RatePanel_NotNow();
    void _RatePanelRate();

    void Menu_Anims();
    void FadeToBlack();
    // The splash's last step: the main menu with its buttons' tween.
    void openMainMenu();
    // A returning player's tap or key: the splash page shown goes at once (the next follows in
    // full). Nothing happens once the splash is over.
    void skipSplashPage();
    // Set once a splash was seen to its end: the pages may be skipped from then on.
    static constexpr const char* kSplashSeenKey = "SplashSeen";
    void FadeFromBlack();

    static void reflect(md::Reflector<MenuControllers>& r);

private:
    md::Routine _Loading();
    md::Routine Laoading_To_LevelSelection();
    md::Routine loading1Ad();
    md::Routine MainMenu_To_LevelSelection();
    md::Routine LevelSelection_To_MainMenu();
    md::Routine LevelSelection_To_GamePlay(int LevelIndex);
    md::Routine _RatePanelClose();
    void showLevelSelection();
    void endSplash();
    md::Routine splashFromLogo();
};

}  // namespace game
