/*
 * Sets up engines for the benchmarks and turns paired timings into counters. One constructor gives
 * an engine with just the caller's classes, the other the whole game with its content and
 * subsystems. Both hand the engine pointers to the registry, log and platform held by the
 * BenchEngine, so those have to outlive it.
 */
#include "bench/bench_support.h"

#include "engine/setup/engine_setup.h"
#include "game/register_game.h"
#include "packages/common/packages_setup.h"

namespace md::bench {

// The function may be empty, which leaves the registry as it is. Classes are registered before the
// engine is built on the registry.
BenchEngine::BenchEngine(const std::function<void(Registry&)>& registerClasses) {
    if (registerClasses) registerClasses(registry_);
    EngineConfig config;
    config.registry = &registry_;
    config.log = &log_;
    config.platform = &platform_;
    engine_ = std::make_unique<Engine>(std::move(config));
}

BenchEngine::BenchEngine(ShippedGame) {
    game::registerAll(registry_);
    registry_.resetClassWideState();
    EngineConfig config;
    config.registry = &registry_;
    config.log = &log_;
    config.platform = &platform_;
    config.contentFolder = MD_SOURCE_CONTENT;
    engine_ = std::make_unique<Engine>(std::move(config));
    installSubsystems(*engine_);
    pkg::installPackageSubsystems(*engine_, {{}, true, std::nullopt});
}

BenchEngine::~BenchEngine() {
    // The engine goes first, while the registry, log and platform it points to still exist.
    engine_.reset();
    registry_.resetClassWideState();
}

void PairedTiming::report(benchmark::State& state) const {
    using benchmark::Counter;
    state.counters[names_[0]] = Counter(seconds_[0] * unit_, Counter::kAvgIterations);
    state.counters[names_[1]] = Counter(seconds_[1] * unit_, Counter::kAvgIterations);
    // The totals share one iteration count, so it cancels out: 0.3 s against 0.2 s gives 1.5. A
    // second time of zero gives 0 instead of a division by zero.
    state.counters["ratio"] = seconds_[1] > 0 ? seconds_[0] / seconds_[1] : 0;
}

void callUpdates(const std::vector<Component*>& components) {
    for (Component* c : components) c->update();
}

}  // namespace md::bench
