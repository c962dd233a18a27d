/*
 * Copies the spawn point's position and rotation to the rig once per enabling; scale is untouched,
 * and later moves of the spawn point are not followed.
 */
#include "game/story/starting_anim.h"

namespace game {

void Starting_Anim::onEnable() {
    md::Transform& rig = CutScene->transform();
    const md::Transform& spawn = spawnPoint->transform();
    rig.setPosition(spawn.position());
    rig.setRotation(md::Quat::euler(spawn.eulerAngles()));
}

std::string Starting_Anim::check() const {
    if (!CutScene) return "CutScene is empty; name the root of the cut-scene rig";
    if (!spawnPoint) return "spawnPoint is empty; name the object the rig is placed at";
    return "";
}

}  // namespace game
