#pragma once
// Registers the story scripts: typed text, cut-scene control, fades, the dialogue panel and timed activation.

namespace md {
class Registry;
}

namespace game {

void registerStoryClasses(md::Registry& registry);

}  // namespace game
