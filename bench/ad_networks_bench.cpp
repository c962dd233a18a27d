// The simulated ad networks' share of a frame once they have started: each frame hands one clock
// step to each of the three networks' threads, waits for it, and collects what they sent. The
// hand-over is the price of keeping the networks on their own threads; `Idle` is a frame in which
// nothing loads or shows, `Busy` one in which every network has an ad loading.
#include <benchmark/benchmark.h>

#include "packages/ads/ad_networks.h"

namespace {

constexpr float kFrame = 1.0f / 60;

void Idle(benchmark::State& state) {
    pkg::AdNetworks networks;
    networks.start();
    for (auto _ : state) networks.animate(kFrame, kFrame);
}

void Busy(benchmark::State& state) {
    pkg::AdNetworks networks;
    pkg::AdNetworksConfig config;
    for (pkg::AdSimulation* sim : {&config.admob, &config.zorvat, &config.applovin}) sim->loadsNeverFinish = true;
    networks.configure(config);
    networks.start();
    auto interstitial = networks.admob().createInterstitial("unit");
    interstitial->load({});
    networks.zorvat().initialize("game", false);
    networks.applovin().setSdkKey("key");
    networks.applovin().initializeSdk();
    networks.applovin().preloadInterstitial();
    for (auto _ : state) networks.animate(kFrame, kFrame);
}

}  // namespace

BENCHMARK(Idle)->Name("AdNetworks/Idle")->Unit(benchmark::kMicrosecond);
BENCHMARK(Busy)->Name("AdNetworks/Busy")->Unit(benchmark::kMicrosecond);
