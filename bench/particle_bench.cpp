// One particle update of a system like Level-1's snow (350 a second, 3 s lives, light gravity,
// no collisions: about 1,050 live particles) through ParticleSystem::step, against a plain loop
// doing the same arithmetic on a plain array of as many particles: age them, let gravity act,
// move them. `ratio` = step / loop; `ns_per_particle` is the step's.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/bench_support.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/setup/engine_setup.h"

namespace md::bench {
namespace {

constexpr float kStep = 0.02f;

const char* kSnow = R"({"scene": "Snow", "objects": [{"name": "Snow", "components": [
    {"type": "ParticleSystem", "looping": true, "startLifetime": 3, "startSpeed": 2.5, "startSize": 0.08,
     "gravityModifier": 0.03, "maxParticles": 1200, "rateOverTime": 350, "coneAngle": 10, "coneRadius": 12}]}]})";

// The yardstick's particles never die: a particle whose life is over starts it again, so the
// count stays that of the system it was copied from.
void plainUpdate(std::vector<Particle>& particles, Vec3 gravity, float dt) {
    for (Particle& p : particles) {
        p.age += dt;
        if (p.age >= p.lifetime) p.age -= p.lifetime;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
}

void Update(benchmark::State& state) {
    BenchEngine bench(registerEngineClasses);
    installSubsystems(bench.engine());
    if (!bench->loadSceneFromJson("Snow", nlohmann::json::parse(kSnow))) return state.SkipWithError("no scene");
    auto* snow = bench->findObjectOfType<ParticleSystem>();
    auto* physics = bench->subsystem<PhysicsWorld>();
    // Five seconds of steps: the count has reached its steady level.
    for (int i = 0; i < 250; ++i) snow->step(kStep, physics);
    std::vector<Particle> plain = snow->particles();
    const Vec3 gravity = physics->gravity() * 0.03f;
    PairedTiming timing("step_us", "loop_us", 1e6);
    double particles = 0;
    uint64_t allocations = AllocationCounter::count();
    for (auto _ : state) {
        particles += snow->particleCount();
        timing.measured(state, [&] { snow->step(kStep, physics); });
        timing.yardstick([&] {
            plainUpdate(plain, gravity, kStep);
            benchmark::ClobberMemory();
        });
    }
    allocations = AllocationCounter::count() - allocations;
    timing.report(state);
    const double steps = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["particles"] = particles / steps;
    state.counters["ns_per_particle"] = particles > 0 ? timing.seconds(0) * 1e9 / particles : 0;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}

BENCHMARK(Update)->Name("Particles/Update")->ArgNames({"particles"})->Arg(1000)->UseManualTime();

}  // namespace
}  // namespace md::bench
