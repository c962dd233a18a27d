#include "game/common/register_game.h"

#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "packages/common/packages_setup.h"
#include "game/ads/ads_manager.h"
#include "game/story/activate_deactive.h"
#include "game/story/timed_event.h"

namespace game {

void registerAll(md::Registry& registry) {
    md::registerEngineClasses(registry);
    pkg::registerPackageClasses(registry);
    registry.add<AdsManager>("AdsManager");
    registry.add<TimedEvent>("TimedEvent");
    registry.add<ActivateDeactive>("ActivateDeactive");
}

}  // namespace game
