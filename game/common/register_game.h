#pragma once

namespace md {
class Registry;
}

namespace game {

// Registers every script class of the game, and those of the engine and packages it stands on.
void registerAll(md::Registry& registry);

}  // namespace game
