#include "game/flow/splash_skip.h"

#include "game/flow/menu_controllers.h"

namespace game {

void SplashSkip::awake() { seenBefore_ = settings().getInt(MenuControllers::kSplashSeenKey, 0) == 1; }

void SplashSkip::update() {
    if (!seenBefore_ || !(input().primaryPointerDown() || input().anyKeyDown())) return;
    if (auto* menu = gameObject().get<MenuControllers>()) menu->skipSplashPage();
}

}  // namespace game
