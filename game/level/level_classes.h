#pragma once
// Registers the level scripts: the level manager, the HUD, the respawn point and the progress scripts.

namespace md {
class Registry;
}

namespace game {

void registerLevelClasses(md::Registry& registry);

}  // namespace game
