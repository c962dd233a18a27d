#pragma once
// Registers the flow scripts: start-up, loading, the menu controller and the prompts that live across scenes.

namespace md {
class Registry;
}

namespace game {

void registerFlowClasses(md::Registry& registry);

}  // namespace game
