/*
 * Adds the three ads scripts to the given registry, each under its class name as text, in one
 * call.
 */
#include "game/ads/ads_classes.h"

#include "engine/registry/registry.h"
#include "game/ads/ads_call.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_script.h"

namespace game {

void registerAdsClasses(md::Registry& registry) {
    registry.add<AdsManager>("AdsManager");
    registry.add<AdsCall>("AdsCall");
    registry.add<ConsentScript>("ConsentScript");
}

}  // namespace game
