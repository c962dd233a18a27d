#pragma once
// What the engine benchmarks share: a headless engine with only the classes a benchmark
// registers, a count of heap allocations, paired timing of a piece of work and its yardstick,
// and a plain loop of update calls to hold the engine's frame against.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/registry/registry.h"

namespace md::bench {

// A headless engine: in-memory settings, no content folder, no log sink (a benchmark reports its
// own failures), the given classes registered.
class BenchEngine {
public:
    explicit BenchEngine(const std::function<void(Registry&)>& registerClasses);
    // The game's engine on the shipped content, as the runner makes it headless (every class,
    // the engine's and the packages' subsystems); class-wide state is reset on both ends.
    struct ShippedGame {};
    explicit BenchEngine(ShippedGame);
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    // Creates `count` top-level objects, each with one T, and returns the components in order.
    template <class T>
    std::vector<T*> populate(size_t count) {
        std::vector<T*> out;
        out.reserve(count);
        for (size_t i = 0; i < count; ++i) out.push_back(&engine_->createObject("Bench object").addComponent<T>());
        return out;
    }

private:
    Registry registry_;
    Log log_;
    Platform platform_{log_};
    std::unique_ptr<Engine> engine_;
};

// Heap allocations made through operator new since the program started. The benchmark program
// replaces the global operators (alloc_counter.cpp) to keep this count; the engine is untouched.
class AllocationCounter {
public:
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }
    static void add() { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    inline static std::atomic<uint64_t> count_{0};
};

// Times two pieces of work that one benchmark alternates, so that both run on the same objects in
// the same state of the machine and their ratio is not thrown off by whatever else the machine
// does. The benchmark's own time (UseManualTime) is that of the measured side.
class PairedTiming {
public:
    // Counter names, and the factor from seconds to the unit they are shown in.
    PairedTiming(std::string measuredName, std::string yardstickName, double unit)
        : names_{std::move(measuredName), std::move(yardstickName)}, unit_(unit) {}

    template <class F>
    void measured(benchmark::State& state, F&& work) {
        state.SetIterationTime(time(0, work));
    }
    template <class F>
    void yardstick(F&& work) {
        time(1, work);
    }
    // Both sides as counters per iteration, and "ratio" = measured / yardstick.
    void report(benchmark::State& state) const;
    // Seconds so far of the measured side (0) or the yardstick (1).
    double seconds(int side) const { return seconds_[side]; }

private:
    template <class F>
    double time(int side, F& work) {
        auto begin = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        seconds_[side] += s;
        return s;
    }

    std::string names_[2];
    double unit_;
    double seconds_[2] = {0, 0};
};

// The yardstick for the engine's update pass: one virtual update() per component, in order.
// Defined in its own file so the compiler sees no more of the classes than the engine does.
void callUpdates(const std::vector<Component*>& components);

}  // namespace md::bench
