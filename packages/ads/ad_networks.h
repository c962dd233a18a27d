#pragma once
// The engine's ad network clients (our simulated stand-ins, see simulated_ad.h). They advance on
// frame time, unscaled, so ads load and close while the game is frozen, and they deliver every
// event on the main loop during the engine's animation step.
#include "engine/core/engine.h"
#include "packages/ads/admob_client.h"
#include "packages/ads/applovin_client.h"
#include "packages/ads/zorvat_client.h"

namespace pkg {

class AdNetworks : public md::Subsystem {
public:
    AdmobClient& admob() { return admob_; }
    ZorvatClient& zorvat() { return zorvat_; }
    ApplovinClient& applovin() { return applovin_; }

    void animate(float dt, float unscaledDt) override;

private:
    AdmobClient admob_;
    ZorvatClient zorvat_;
    ApplovinClient applovin_;
};

// The engine's ad networks, or null when none are installed.
AdNetworks* adNetworksOf(md::Engine& engine);

}  // namespace pkg
