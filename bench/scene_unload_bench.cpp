// Tearing a scene down: the engine's shutdown, and a scene switch that destroys the old scene's
// top-level objects. Both should cost in proportion to the objects; the time per object
// (`per_object`) shows whether they do.
#include <chrono>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/bench_support.h"

namespace md::bench {
namespace {

// Untimed setup for both benchmarks: the objects get no parent, so each is a root. The engine
// comes back by pointer so that `Shutdown` can destroy it at a moment of its choosing.
std::unique_ptr<BenchEngine> engineWithRoots(int64_t roots) {
    auto bench = std::make_unique<BenchEngine>(nullptr);
    for (int64_t i = 0; i < roots; ++i) (*bench)->createObject("Root object");
    return bench;
}

template <class F>
double secondsOf(F&& work) {
    auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The flags multiply the count by the iterations, divide by the measured time and invert, which
// leaves seconds per object: 10,000 roots torn down in 5 ms give 0.5 us. Must run after the loop.
void reportPerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Shutdown(benchmark::State& state) {
    for (auto _ : state) {
        auto bench = engineWithRoots(state.range(0));
        // Only the destruction is inside the clock; building the roots is left out because the
        // time is set by hand.
        state.SetIterationTime(secondsOf([&] { bench.reset(); }));
    }
    reportPerObject(state);
}

void Switch(benchmark::State& state) {
    const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
    for (auto _ : state) {
        auto bench = engineWithRoots(state.range(0));
        bool loaded = false;
        // The new scene has no objects, so its own building adds next to nothing to the time of
        // removing the old roots.
        state.SetIterationTime(secondsOf([&] { loaded = (*bench)->loadSceneFromJson("Empty", empty); }));
        // Roots left behind would make the time meaningless, so the run is reported as an error.
        if (!loaded || !(*bench)->roots().empty()) {
            state.SkipWithError("the old scene did not go");
            break;
        }
    }
    reportPerObject(state);
}

// The sizes grow tenfold: at linear cost `per_object` stays level, at quadratic cost it would grow
// about tenfold per step.
BENCHMARK(Shutdown)
    ->Name("SceneUnload/Shutdown")
    ->ArgNames({"roots"})
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(Switch)
    ->Name("SceneUnload/Switch")
    ->ArgNames({"roots"})
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace md::bench
