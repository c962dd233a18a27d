/*
 * Decides when the rate-us prompt opens and walks it through closing. A request reads the stored
 * state afresh, then either counts itself or shows the prompt. Both answers lock the buttons and
 * start the closing tween, wait in a routine, then hide the root and unlock the buttons; the rate
 * answer also stores that the prompt is done and opens the store page.
 */
#include "game/flow/sc_manager.h"

#include "engine/ui/button.h"
#include "game/common/first_instance.h"
#include "game/common/settings_keys.h"
#include "game/flow/store_page.h"
#include "packages/uitween/panel_tween.h"

namespace game {
namespace {

constexpr float kClosingSeconds = 1;  // real time: the prompt also closes while the game is frozen
constexpr int kRequestsBetweenPrompts = 3;

// A panel without a `PanelTween` is left as it is; `RPU_Root` still shows and hides the prompt.
void playTween(md::GameObject& panel, bool open) {
    if (auto* tween = panel.get<pkg::PanelTween>()) open ? tween->open() : tween->close();
}

}  // namespace

md::Handle<SC_Manager> SC_Manager::SC_Instance;

void SC_Manager::start() {
    // A later copy stops here, before it reads any state.
    if (!keepFirstInstance(SC_Instance, this, *this)) return;
    readStoredState();
}

void SC_Manager::readStoredState() {
    // Absent means the prompt may show; once stored, only 1 lets it.
    ShowRateUs = !settings().hasKey(keys::kIsShowRateUs) || settings().getInt(keys::kIsShowRateUs) == 1;
    LevelsUnlocked = settings().getInt(keys::kLevelsUnlocked, keys::kLevelsUnlockedDefault);
    RPU_LevelsPlayed = settings().getInt(keys::kPlayedLevelsCount, 0);
}

// With `LevelsUnlocked` at 2 a request shows the prompt and leaves the count alone. Otherwise
// three requests raise the stored count from 0 to 1, 2 and 3, and the fourth resets it and shows
// the prompt.
void SC_Manager::RateUsPanelEvent() {
    readStoredState();
    if (!ShowRateUs) return;
    if (LevelsUnlocked == 2) {
        showPrompt();
        return;
    }
    if (RPU_LevelsPlayed < kRequestsBetweenPrompts) {
        settings().setInt(keys::kPlayedLevelsCount, ++RPU_LevelsPlayed);
        return;
    }
    RPU_LevelsPlayed = 0;
    settings().setInt(keys::kPlayedLevelsCount, 0);
    showPrompt();
}

void SC_Manager::showPrompt() {
    RPU_Root->setActive(true);
    playTween(*RPU_Panel, true);
}

// The buttons are locked for the whole wait, so a second press cannot start another closing.
void SC_Manager::beginClosing() {
    RPU_RateButton->setInteractable(false);
    RPU_NotNowButton->setInteractable(false);
    playTween(*RPU_Panel, false);
}

// Unlocking the buttons here leaves the prompt usable the next time it is shown.
void SC_Manager::finishClosing() {
    RPU_Root->setActive(false);
    RPU_RateButton->setInteractable(true);
    RPU_NotNowButton->setInteractable(true);
}

// Stores nothing, so later requests go on counting towards the prompt.
void SC_Manager::RPU_NotNow() {
    beginClosing();
    startRoutine("RPU_NotNowWait", RPU_NotNowWait());
}

md::Routine SC_Manager::RPU_NotNowWait() {
    co_await md::realSeconds(kClosingSeconds);
    finishClosing();
}

void SC_Manager::RPU_RateUS() {
    beginClosing();
    startRoutine("RPU_RateUsWait", RPU_RateUsWait());
}

md::Routine SC_Manager::RPU_RateUsWait() {
    // Stored before the wait: a request in the meantime no longer opens the prompt.
    settings().setInt(keys::kIsShowRateUs, 0);
    co_await md::realSeconds(kClosingSeconds);
    finishClosing();
    Rate();
}

void SC_Manager::Rate() { openGameStorePage(engine()); }

void SC_Manager::EP_YesEvent() { platform().requestQuit(); }

// `SC_Instance` is static and belongs to no single object, so it has its own reset,
// `resetClassWide`.
void SC_Manager::reflect(md::Reflector<SC_Manager>& r) {
    r.field<&SC_Manager::RPU_Root>("RPU_Root")
        .required()
        .field<&SC_Manager::RPU_Panel>("RPU_Panel")
        .required()
        .field<&SC_Manager::RPU_RateButton>("RPU_RateButton")
        .required()
        .field<&SC_Manager::RPU_NotNowButton>("RPU_NotNowButton")
        .required()
        .state<&SC_Manager::ShowRateUs>("ShowRateUs")
        .state<&SC_Manager::LevelsUnlocked>("LevelsUnlocked")
        .state<&SC_Manager::RPU_LevelsPlayed>("RPU_LevelsPlayed")
        .op<&SC_Manager::RateUsPanelEvent>("RateUsPanelEvent")
        .op<&SC_Manager::RPU_NotNow>("RPU_NotNow")
        .op<&SC_Manager::RPU_RateUS>("RPU_RateUS")
        .op<&SC_Manager::Rate>("Rate")
        .op<&SC_Manager::EP_YesEvent>("EP_YesEvent")
        .classWide(&SC_Manager::resetClassWide);
}

}  // namespace game
