#include "game/common/register_game.h"

#include "engine/registry/registry.h"

namespace game {

void registerAll(md::Registry& registry) { (void)registry; }

}  // namespace game
