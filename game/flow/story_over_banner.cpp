/*
 * Shows or hides the story's closing banner by comparing the stored unlocked level with the last
 * one.
 */
#include "game/flow/story_over_banner.h"

#include "engine/core/game_object.h"
#include "engine/settings/settings.h"
#include "game/common/settings_keys.h"

namespace game {

void StoryOverBanner::onEnable() {
    const int unlocked = settings().getInt(keys::kLevelsUnlocked, keys::kLevelsUnlockedDefault);
    // With lastLevel at 10, a stored 11 shows the banner and 10 hides it.
    banner->setActive(unlocked > lastLevel);
}

void StoryOverBanner::reflect(md::Reflector<StoryOverBanner>& r) {
    r.field<&StoryOverBanner::banner>("banner").required().field<&StoryOverBanner::lastLevel>("lastLevel");
}

}  // namespace game
