// The per-frame update pass. `EngineTick` runs whole engine frames over N behaviours that define
// update() and, alternating with them, a plain loop of the same virtual calls on the same
// objects; its time is the frame's, `loop_us` the loop's, `ratio` frame / loop. Besides the
// update pass a frame samples input, runs the (empty) routine queues and the late-update pass,
// and closes holes in the hook lists: `EmptyFrame` is that fixed cost alone, and
// `IdleBehaviours` shows that behaviours without per-frame hooks add nothing to it.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"

namespace md::bench {
namespace {

// Frames of 1/64 s add up exactly in binary, so every run sees the same fixed-step pattern.
constexpr float kFrame = 1.0f / 64;

// Touches one member per frame: the least a real update does.
struct Ticker : Behaviour {
    uint64_t updates = 0;
    void update() override { ++updates; }
};

// Defines no per-frame hook, so it is in no hook list.
struct Idle : Behaviour {};

void registerClasses(Registry& r) {
    r.add<Ticker>("BenchTicker");
    r.add<Idle>("BenchIdle");
}

void reportAllocations(benchmark::State& state, uint64_t allocations) {
    double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void reportPerBehaviour(benchmark::State& state) {
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EngineTick(benchmark::State& state) {
    BenchEngine bench(registerClasses);
    auto tickers = bench.populate<Ticker>(static_cast<size_t>(state.range(0)));
    std::vector<Component*> components(tickers.begin(), tickers.end());
    bench->tick(kFrame);  // runs the starts: from here on each frame is the steady update pass
    PairedTiming timing("frame_us", "loop_us", 1e6);
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) {
        timing.measured(state, [&] { bench->tick(kFrame); });
        timing.yardstick([&] {
            callUpdates(components);
            benchmark::ClobberMemory();
        });
    }
    allocations = AllocationCounter::count() - allocations;
    timing.report(state);
    reportAllocations(state, allocations);
    reportPerBehaviour(state);
    for (Ticker* t : tickers)
        if (t->updates != 2 * static_cast<uint64_t>(state.iterations()) + 1) {
            state.SkipWithError("some behaviour missed an update");
            break;
        }
}

void EmptyFrame(benchmark::State& state) {
    BenchEngine bench(registerClasses);
    bench->tick(kFrame);
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) bench->tick(kFrame);
    reportAllocations(state, AllocationCounter::count() - allocations);
}

void IdleBehaviours(benchmark::State& state) {
    BenchEngine bench(registerClasses);
    bench.populate<Idle>(static_cast<size_t>(state.range(0)));
    bench->tick(kFrame);
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) bench->tick(kFrame);
    reportAllocations(state, AllocationCounter::count() - allocations);
}

BENCHMARK(EngineTick)->Name("UpdateDispatch/EngineTick")->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();
BENCHMARK(EmptyFrame)->Name("UpdateDispatch/EmptyFrame");
BENCHMARK(IdleBehaviours)->Name("UpdateDispatch/IdleBehaviours")->Arg(100000);

}  // namespace
}  // namespace md::bench
