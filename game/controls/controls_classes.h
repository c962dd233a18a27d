#pragma once
// Registers the controls scripts: vehicle input, the radar, camera shake, ambient and screen effects.

namespace md {
class Registry;
}

namespace game {

void registerControlsClasses(md::Registry& registry);

}  // namespace game
