#include "game/common/register_game.h"

#include "engine/registry/registry.h"
#include "game/story/activate_deactive.h"
#include "game/story/timed_event.h"

namespace game {

void registerAll(md::Registry& registry) {
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
}

}  // namespace game
