#pragma once
// Every script class of the game, registered subsystem by subsystem on top of the engine's and the
// packages' classes. It stands at the top of game/ so that no subsystem includes another's scripts
// only to register them.

namespace md {
class Registry;
}

namespace game {

// Registers every script class of the game, and those of the engine and packages it stands on.
void registerAll(md::Registry& registry);

}  // namespace game
