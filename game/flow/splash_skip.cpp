#include "game/flow/splash_skip.h"

#include "game/flow/menu_controllers.h"

namespace game {

void SplashSkip::awake() { seenBefore_ = settings().getInt(MenuControllers::kSplashSeenKey, 0) == 1; }

void SplashSkip::update() {
    // Any controller button too: those bound to driving press no key.
    const md::Input& in = input();
    if (!seenBefore_ || !(in.primaryPointerDown() || in.anyKeyDown() || in.anyGamepadButtonDown())) return;
    if (auto* menu = gameObject().get<MenuControllers>()) menu->skipSplashPage();
}

}  // namespace game
