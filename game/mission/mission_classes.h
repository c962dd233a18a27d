#pragma once
// Registers the mission scripts: the trigger and collision relays, missiles and destructibles, fire fighting, traffic
// and timed objects.

namespace md {
class Registry;
}

namespace game {

void registerMissionClasses(md::Registry& registry);

}  // namespace game
