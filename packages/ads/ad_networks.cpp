#include "packages/ads/ad_networks.h"

namespace pkg {

void AdNetworks::animate(float /*dt*/, float unscaledDt) {
    admob_.step(unscaledDt);
    zorvat_.step(unscaledDt);
    applovin_.step(unscaledDt);
}

AdNetworks* adNetworksOf(md::Engine& engine) { return engine.subsystem<AdNetworks>(); }

}  // namespace pkg
