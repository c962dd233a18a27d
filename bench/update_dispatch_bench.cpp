// The per-frame update pass. `EngineTick` runs whole engine frames over N behaviours whose
// update() moves their object's transform a step (as a real script does) and, alternating with
// them, a plain loop of the same virtual calls on the same objects; its time is the frame's,
// `loop_us` the loop's, `ratio` frame / loop. Besides the
// update pass a frame samples input, runs the (empty) routine queues and the late-update pass,
// and closes holes in the hook lists: `EmptyFrame` is that fixed cost alone, and
// `IdleBehaviours` shows that behaviours without per-frame hooks add nothing to it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"

namespace md::bench {
namespace {

// Frames of 1/64 s add up exactly in binary, so every run sees the same fixed-step pattern.
constexpr float kFrame = 1.0f / 64;

// Moves its object a step along x each frame: the body of the peer engine's script too.
struct Ticker : Behaviour {
    uint64_t updates = 0;
    void update() override {
        Transform& t = transform();
        t.setPosition(t.position() + Vec3{0.01f, 0, 0});
        ++updates;
    }
};

// The peer engine's script exactly: a step along x and nothing else. That every one moved each
// frame is read off its position afterwards.
struct Mover : Behaviour {
    void update() override {
        Transform& t = transform();
        t.setPosition(t.position() + Vec3{0.01f, 0, 0});
    }
};

// Defines no per-frame hook, so it is in no hook list.
struct Idle : Behaviour {};

void registerClasses(Registry& r) {
    r.add<Ticker>("BenchTicker");
    r.add<Mover>("BenchMover");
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

// The peer engine's ns a node for the same script body (bench/peer/move_nodes.gd), or 0 when it
// did not run.
double peerNanosecondsPerNode() {
    const std::string command = "cd \"" + std::filesystem::temp_directory_path().string() +
                                "\" && godot3-server --fixed-fps 60 --script \"" MD_PEER_SCRIPT "\" 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return 0;
    double ns = 0;
    char line[256];
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "ns_per_node %lf", &ns) == 1) break;
    while (std::fgets(line, sizeof line, out)) {
    }
    pclose(out);
    return ns;
}

// Our frame over the same 10,000 movers beside the peer's, ns a node each; ratio = peer / ours.
void Peer(benchmark::State& state) {
    const double peer = peerNanosecondsPerNode();
    if (peer <= 0) return state.SkipWithError("godot3-server did not report its time");
    BenchEngine bench(registerClasses);
    const auto movers = bench.populate<Mover>(static_cast<size_t>(state.range(0)));
    bench->tick(kFrame);
    double seconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        bench->tick(kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        seconds += s;
        state.SetIterationTime(s);
    }
    // The same additions in the same order give the same float: any mover that missed a frame is off.
    float expected = 0;
    for (int64_t frame = 0; frame <= state.iterations(); ++frame)
        expected = (Vec3{expected, 0, 0} + Vec3{0.01f, 0, 0}).x;
    for (const Mover* m : movers)
        if (m->transform().position().x != expected) return state.SkipWithError("some mover missed an update");
    const double ours = seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
    state.counters["ns_per_node"] = ours;
    state.counters["peer_ns_per_node"] = peer;
    state.counters["ratio"] = ours > 0 ? peer / ours : 0;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
    return false;
}

// Only where the peer is installed: it is a yardstick, never a dependency.
const bool kPeerRegistered =
    onPath("godot3-server") &&
    benchmark::RegisterBenchmark("UpdateDispatch/Peer", Peer)->ArgName("nodes")->Arg(10000)->UseManualTime();

BENCHMARK(EngineTick)->Name("UpdateDispatch/EngineTick")->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();
BENCHMARK(EmptyFrame)->Name("UpdateDispatch/EmptyFrame");
BENCHMARK(IdleBehaviours)->Name("UpdateDispatch/IdleBehaviours")->Arg(100000);

}  // namespace
}  // namespace md::bench
