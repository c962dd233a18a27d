// The level kit's test ground (content/scenes/Kit-Test.json) played headless as the runner plays
// it: eight traffic cars on their loop, two police cars chasing the getaway, the helicopter on its
// route and the fire truck spraying its fire, 120 s of frames at 1/60 s on one thread. The time is
// one whole run (load included); `realtime_x` is how many times faster than real time it runs,
// against the goal of 100.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/registry/registry.h"
#include "engine/setup/engine_setup.h"
#include "game/register_game.h"
#include "packages/common/packages_setup.h"

namespace md::bench {
namespace {

constexpr double kSeconds = 120;
constexpr float kFrame = 1.0f / 60;

void KitScene(benchmark::State& state) {
    for (auto _ : state) {
        Registry registry;
        game::registerAll(registry);
        registry.resetClassWideState();
        Log log;
        Platform platform{log};
        EngineConfig config;
        config.registry = &registry;
        config.log = &log;
        config.platform = &platform;
        config.contentFolder = MD_SOURCE_CONTENT;
        config.seed = 1;
        auto begin = std::chrono::steady_clock::now();
        auto engine = std::make_unique<Engine>(std::move(config));
        installSubsystems(*engine);
        pkg::installPackageSubsystems(*engine, {{}, true, std::nullopt});
        if (!engine->loadSceneNow("Kit-Test")) {
            state.SkipWithError("Kit-Test did not load");
            break;
        }
        const int frames = static_cast<int>(kSeconds / kFrame);
        for (int i = 0; i < frames; ++i) engine->tick(kFrame);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(taken);
        state.counters["realtime_x"] = kSeconds / taken;
        engine.reset();
        registry.resetClassWideState();
    }
}

BENCHMARK(KitScene)->Name("KitScene/120s")->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
}  // namespace md::bench
