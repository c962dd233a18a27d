// Routines in a frame: the cost should follow the routines that wake, not those that sleep.
// `DormantCost` alternates frames of two engines in which the same 1000 routines wake every frame
// (and go back to sleep): in one they sit among 99,000 routines that sleep through the run, in the
// other they are all there is; its time is the first engine's frame, `ratio` first / second. That
// ratio is the price of the sleepers. `WakeCost` is the same with every one of 100,000 routines
// waking in its turn, once every 100 frames, so that 1% wake in each frame: there the waking
// routines' own memory (their coroutine frames and behaviours) has left the processor's caches
// since they last ran, which the 1,000 routines of the other engine never do, and the ratio shows
// that price too. `Frame` runs either kind of engine alone (for a profiler). `MixedWaits` cycles
// routines through every kind of wait. All count the heap allocations of a steady-state frame,
// which should be none.
#include <algorithm>
#include <coroutine>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"

namespace md::bench {
namespace {

// Frames of 1/64 s add up exactly in binary, so a wait of k frames ends exactly k frames later
// and the same number of routines wakes in every frame.
constexpr float kFrame = 1.0f / 64;

struct Sleeper : Behaviour {
    uint64_t wakes = 0;
    // Sleeps `phase` frames, then wakes every `period` frames for ever.
    Routine cycle(int phase, int period) {
        co_await seconds(static_cast<float>(phase) * kFrame);
        for (;;) {
            ++wakes;
            co_await seconds(static_cast<float>(period) * kFrame);
        }
    }
    // One of each wait per lap: scaled, next frame, real, end of frame.
    Routine everyWait() {
        for (;;) {
            ++wakes;
            co_await seconds(kFrame);
            co_await nextFrame();
            co_await realSeconds(kFrame);
            co_await endOfFrame();
        }
    }
};

void registerClasses(Registry& r) { r.add<Sleeper>("BenchSleeper"); }

// The yardstick for resuming: the least a coroutine can be, resumed by hand. Its frame is
// allocated once, like a routine's, and it suspends at every lap like a routine waiting a frame.
struct RawCoroutine {
    struct promise_type {
        RawCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

RawCoroutine rawLaps(uint64_t& laps) {
    for (;;) {
        ++laps;
        co_await std::suspend_always{};
    }
}

struct Lapper : Behaviour {
    uint64_t laps = 0;
    Routine everyFrame() {
        for (;;) {
            ++laps;
            co_await nextFrame();
        }
    }
};

void registerResumeClasses(Registry& r) { r.add<Lapper>("BenchLapper"); }

// How the routines that wake in a frame are chosen.
enum class Waking {
    InTurn,    // every routine wakes once per period of routines / waking frames
    SameOnes,  // the same `waking` routines wake every frame; the others sleep through the run
};

// Far beyond any run: a routine waiting this long never wakes during the benchmark.
constexpr int kDormantFrames = 1 << 26;

// Frames run before measuring: 10 s, by which every routine has woken at least once and the
// scheduler's queues have been round their whole range of wake-up times and reached their size.
constexpr int kWarmUpFrames = 640;

// An engine with `routines` routines, one per object, of which `waking` wake in each frame.
class SleepingCrowd {
public:
    SleepingCrowd(size_t routines, size_t waking, Waking how)
        : bench_(registerClasses), period_(how == Waking::InTurn ? static_cast<int>(routines / waking) : 1) {
        sleepers_ = bench_.populate<Sleeper>(routines);
        for (size_t i = 0; i < routines; ++i) {
            Sleeper& s = *sleepers_[i];
            if (how == Waking::InTurn)
                s.startRoutine(s.cycle(static_cast<int>(i % static_cast<size_t>(period_)) + 1, period_));
            else if (i % (routines / waking) == 0) s.startRoutine(s.cycle(1, 1));
            else s.startRoutine(s.cycle(kDormantFrames, kDormantFrames));
        }
        for (int i = 0; i < std::max(kWarmUpFrames, period_ + 1); ++i) tick();
    }
    void tick() { bench_->tick(kFrame); }
    uint64_t wakes() const {
        uint64_t n = 0;
        for (Sleeper* s : sleepers_) n += s->wakes;
        return n;
    }

private:
    BenchEngine bench_;
    int period_;
    std::vector<Sleeper*> sleepers_;
};

template <Waking How>
void WakeCost(benchmark::State& state) {
    SleepingCrowd many(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)), How);
    SleepingCrowd few(static_cast<size_t>(state.range(2)), static_cast<size_t>(state.range(1)), How);
    PairedTiming timing("frame_us", "few_frame_us", 1e6);
    uint64_t wakesMany = many.wakes(), wakesFew = few.wakes();
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) {
        timing.measured(state, [&] { many.tick(); });
        timing.yardstick([&] { few.tick(); });
    }
    allocations = AllocationCounter::count() - allocations;
    double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
    timing.report(state);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (2 * frames);
    state.counters["woken"] = static_cast<double>(many.wakes() - wakesMany) / frames;
    state.counters["few_woken"] = static_cast<double>(few.wakes() - wakesFew) / frames;
}

// One engine alone, for profiling either side of WakeCost.
void Frame(benchmark::State& state) {
    SleepingCrowd crowd(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)), Waking::InTurn);
    for (auto _ : state) crowd.tick();
}

void MixedWaits(benchmark::State& state) {
    BenchEngine bench(registerClasses);
    auto sleepers = bench.populate<Sleeper>(static_cast<size_t>(state.range(0)));
    for (Sleeper* s : sleepers) s->startRoutine(s->everyWait());
    for (int i = 0; i < kWarmUpFrames; ++i) bench->tick(kFrame);
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) bench->tick(kFrame);
    allocations = AllocationCounter::count() - allocations;
    double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// N routines that each wake every frame (a next-frame wait), in whole engine frames, against N
// raw coroutines resumed in a plain loop: the price of the scheduler's resume over the
// language's own. No frame may allocate.
void Resume(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    BenchEngine bench(registerResumeClasses);
    auto lappers = bench.populate<Lapper>(count);
    for (Lapper* l : lappers) l->startRoutine(l->everyFrame());
    std::vector<uint64_t> rawLapCounts(count, 0);
    std::vector<std::coroutine_handle<RawCoroutine::promise_type>> raw;
    for (size_t i = 0; i < count; ++i) raw.push_back(rawLaps(rawLapCounts[i]).handle);
    for (int i = 0; i < kWarmUpFrames; ++i) bench->tick(kFrame);
    PairedTiming timing("frame_us", "raw_us", 1e6);
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) {
        timing.measured(state, [&] { bench->tick(kFrame); });
        timing.yardstick([&] {
            for (auto h : raw) h.resume();
            benchmark::ClobberMemory();
        });
    }
    allocations = AllocationCounter::count() - allocations;
    for (auto h : raw) h.destroy();
    timing.report(state);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / std::max<double>(1, static_cast<double>(state.iterations()));
    for (Lapper* l : lappers)
        if (l->laps != static_cast<uint64_t>(kWarmUpFrames + state.iterations()) + 1) {
            state.SkipWithError("some routine missed a frame");
            break;
        }
}

BENCHMARK(Resume)->Name("Routines/Resume")->ArgNames({"routines"})->Arg(1000)->UseManualTime();
BENCHMARK(WakeCost<Waking::InTurn>)
    ->Name("Routines/WakeCost")
    ->ArgNames({"routines", "waking", "vs_routines"})
    ->Args({100000, 1000, 1000})
    ->UseManualTime();
BENCHMARK(WakeCost<Waking::SameOnes>)
    ->Name("Routines/DormantCost")
    ->ArgNames({"routines", "waking", "vs_routines"})
    ->Args({100000, 1000, 1000})
    ->UseManualTime();
BENCHMARK(Frame)->Name("Routines/Frame")->ArgNames({"routines", "waking"})->Args({100000, 1000})->Args({1000, 1000});
BENCHMARK(MixedWaits)->Name("Routines/MixedWaits")->ArgNames({"routines"})->Arg(1000);

}  // namespace
}  // namespace md::bench
