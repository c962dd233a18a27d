#pragma once
// The engine's ad network clients (our simulated stand-ins, see simulated_ad.h). No client exists
// until the game starts the networks (after the player's consent answer). Each network's clock
// runs on its own thread on frame time, unscaled, so ads load and close while the game is frozen;
// their events reach the game on the main loop during the engine's animation step. Every show
// writes one info line naming the network, the kind and the game's placement.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "packages/ads/admob_client.h"
#include "packages/ads/applovin_client.h"
#include "packages/ads/zorvat_client.h"

namespace pkg {

// How the three simulated networks behave; content sets it (AdNetworkSettings).
struct AdNetworksConfig {
    AdSimulation admob;
    AdSimulation zorvat;
    AdSimulation applovin;
    AdChaos chaos;
};

// What one network shows full screen now.
struct AdOnScreen {
    const char* network = "";
    AdKind kind = AdKind::Interstitial;
    SimulatedAd* ad = nullptr;
};

class AdNetworks : public md::Subsystem {
public:
    explicit AdNetworks(md::Log* log = nullptr) : log_(log) {}

    // Creates the clients (once) with the configuration as it stands.
    void start();
    bool started() const { return clients_ != nullptr; }
    // Only once started.
    AdmobClient& admob();
    ZorvatClient& zorvat();
    ApplovinClient& applovin();

    // Takes effect now for started clients, and for clients started later.
    void configure(const AdNetworksConfig& config);
    const AdNetworksConfig& config() const { return config_; }
    bool configured() const { return configured_; }

    // The full-screen ads showing now, in network order.
    std::vector<AdOnScreen> onScreen();
    // The small and big banner views on screen now.
    std::vector<const BannerView*> bannersOnScreen() const;

    void animate(float dt, float unscaledDt) override;

private:
    struct Clients {
        AdmobClient admob;
        ZorvatClient zorvat;
        ApplovinClient applovin;
    };
    void applyConfig();

    md::Log* log_;
    AdNetworksConfig config_;
    bool configured_ = false;
    std::unique_ptr<Clients> clients_;
};

// The engine's ad networks, or null when none are installed.
AdNetworks* adNetworksOf(md::Engine& engine);

const char* adKindName(AdKind kind);

}  // namespace pkg
