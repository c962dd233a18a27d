#pragma once
// The one place where the engine's own component classes are registered and its subsystems
// (physics, UI, animation) are installed into an engine. The runner and the tests both go through
// here, so a test engine runs the same frame as the game.
namespace md {

class Registry;
class Engine;

void registerEngineClasses(Registry& registry);
void installSubsystems(Engine& engine);

}  // namespace md
