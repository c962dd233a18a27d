/*
 * Swaps two object lists in one call; an object in both ends inactive.
 */
#include "game/story/cut_scene_anim.h"

#include "game/story/typewriter.h"

namespace game {

void CutSceneAnim::AnimEnd() {
    setAllActive(ObjectToactivate, true);
    setAllActive(ObjectToDeactivate, false);
}

}  // namespace game
