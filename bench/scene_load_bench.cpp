// Loading a scene from JSON: a generated scene of groups of cars, three components per object
// with number, vector, text and list fields and object references by id, by unique name and by
// path. `FromJson` builds it into a fresh engine (objects, components, fields, references, then
// every awake and onEnable) from the parsed document, and parses the same text alone to put the
// build in proportion. `Level` loads the largest shipped level as the game does (read, parse,
// build) against reading and parsing the same files alone. `Generated` builds a generated scene
// of 1,000 and one of 20,000 objects, alternately, to show whether the cost an object stays flat.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"
#include "engine/scene/content_library.h"

namespace md::bench {
namespace {

using nlohmann::json;

struct Mover : Behaviour {
    float speed = 0;
    Vec3 direction;
    int lane = 0;
    bool loop = false;
    std::string label;
    void update() override { speed += 0; }
    static void reflect(Reflector<Mover>& r) {
        r.field<&Mover::speed>("speed")
            .field<&Mover::direction>("direction")
            .field<&Mover::lane>("lane")
            .field<&Mover::loop>("loop")
            .field<&Mover::label>("label");
    }
};

struct Follower : Behaviour {
    Handle<GameObject> target;
    Handle<Mover> leader;
    float distance = 0;
    static void reflect(Reflector<Follower>& r) {
        r.field<&Follower::target>("target").field<&Follower::leader>("leader").field<&Follower::distance>("distance");
    }
};

struct Spinner : Behaviour {
    Vec3 axis;
    float rate = 0;
    std::vector<float> steps;
    std::vector<Handle<GameObject>> watch;
    static void reflect(Reflector<Spinner>& r) {
        r.field<&Spinner::axis>("axis")
            .field<&Spinner::rate>("rate")
            .field<&Spinner::steps>("steps")
            .field<&Spinner::watch>("watch");
    }
};

void registerClasses(Registry& r) {
    r.add<Mover>("BenchMover");
    r.add<Follower>("BenchFollower");
    r.add<Spinner>("BenchSpinner");
}

constexpr int kCarsPerGroup = 4;

std::string groupName(int g) { return "Group " + std::to_string(g); }
std::string carName(int g, int c) { return "Car " + std::to_string(g) + "." + std::to_string(c); }

json mover(int n) {
    return {{"type", "BenchMover"}, {"speed", 4.5 + n % 7}, {"direction", {0, 0, 1}},
            {"lane", n % 3},        {"loop", n % 2 == 0},   {"label", "mover " + std::to_string(n)}};
}

json spinner(int n, json watch) {
    return {{"type", "BenchSpinner"},
            {"axis", {0, 1, 0}},
            {"rate", 90 + n % 45},
            {"steps", {0.25, 0.5, 1.0}},
            {"watch", std::move(watch)}};
}

// `objects` objects in groups: a group object with kCarsPerGroup cars below it. Each car follows
// the next group (by id) and the same car of that group (by its unique name); each group watches
// its first car by path.
json generateScene(int objects) {
    const int groups = objects / (kCarsPerGroup + 1);
    json list = json::array();
    for (int g = 0; g < groups; ++g) {
        const int next = (g + 1) % groups;
        json cars = json::array();
        for (int c = 0; c < kCarsPerGroup; ++c) {
            const int n = g * kCarsPerGroup + c;
            cars.push_back({{"name", carName(g, c)},
                            {"id", "car-" + std::to_string(n)},
                            {"position", {c * 3.0, 0, g * 10.0}},
                            {"euler", {0, 90 * c, 0}},
                            {"components",
                             {mover(n),
                              {{"type", "BenchFollower"},
                               {"target", "group-" + std::to_string(next)},
                               {"leader", carName(next, c)},
                               {"distance", 2.5}},
                              spinner(n, json::array())}}});
        }
        list.push_back({{"name", groupName(g)},
                        {"id", "group-" + std::to_string(g)},
                        {"position", {0, 0, g * 10.0}},
                        {"components", {mover(g), spinner(g, {groupName(g) + "/" + carName(g, 0)})}},
                        {"children", std::move(cars)}});
    }
    return {{"scene", "Generated"}, {"objects", std::move(list)}};
}

// Each iteration parses the text and builds the scene into a fresh engine; the time is the
// build's, `parse_ms` the parse's.
void FromJson(benchmark::State& state) {
    const std::string text = generateScene(static_cast<int>(state.range(0))).dump();
    PairedTiming timing("build_ms", "parse_ms", 1e3);
    std::unique_ptr<BenchEngine> bench;
    for (auto _ : state) {
        bench.reset();  // tearing the last copy down is timed on neither side
        bench = std::make_unique<BenchEngine>(registerClasses);
        json scene;
        timing.yardstick([&] { scene = json::parse(text); });
        bool loaded = false;
        timing.measured(state, [&] { loaded = bench->engine().loadSceneFromJson("Generated", scene); });
        if (!loaded) {
            std::string errors;
            for (auto& e : bench->engine().contentErrors()) errors += e.toString() + "\n";
            state.SkipWithError(errors.c_str());
            break;
        }
    }
    timing.report(state);
    state.counters["objects"] = static_cast<double>(bench ? bench->engine().findObjectsOfType<Mover>().size() : 0);
    state.counters["json_kB"] = static_cast<double>(text.size()) / 1024;
}

// The game's engine on the shipped content, as the runner makes it.
struct GameEngine : BenchEngine {
    GameEngine() : BenchEngine(ShippedGame{}) {}
};

// The level of the build list (not the menu) with the largest scene file.
std::string largestLevel(Engine& engine) {
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const std::string& scene : engine.content()->buildList()) {
        if (engine.content()->buildIndexOf(scene) == 0) continue;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(engine.content()->scenePath(scene), ec);
        if (!ec && size > bestSize) {
            best = scene;
            bestSize = size;
        }
    }
    return best;
}

// The templates a scene or template names, and those they name in turn.
void collectTemplates(const json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        if (auto t = j.find("template"); t != j.end() && t->is_string()) {
            const std::string name = *t;
            if (names.insert(name).second) {
                std::string problem;
                collectTemplates(
                    readJsonFile(std::filesystem::path(MD_SOURCE_CONTENT) / "templates" / (name + ".json"), problem),
                    names);
            }
        }
        for (const auto& [key, value] : j.items()) collectTemplates(value, names);
    } else if (j.is_array()) {
        for (const json& v : j) collectTemplates(v, names);
    }
}

void Level(benchmark::State& state) {
    std::string scene;
    std::vector<std::filesystem::path> files;
    {
        GameEngine probe;
        scene = largestLevel(probe.engine());
        std::string problem;
        files.push_back(probe.engine().content()->scenePath(scene));
        std::set<std::string> templates;
        collectTemplates(readJsonFile(files.front(), problem), templates);
        for (const std::string& t : templates)
            files.push_back(std::filesystem::path(MD_SOURCE_CONTENT) / "templates" / (t + ".json"));
    }
    PairedTiming timing("load_ms", "read_parse_ms", 1e3);
    std::unique_ptr<GameEngine> game;
    for (auto _ : state) {
        game.reset();  // tearing the last copy down is timed on neither side
        game = std::make_unique<GameEngine>();
        bool loaded = false;
        timing.measured(state, [&] { loaded = game->engine().loadSceneNow(scene); });
        timing.yardstick([&] {
            std::string problem;
            for (const auto& f : files) benchmark::DoNotOptimize(readJsonFile(f, problem));
        });
        if (!loaded) {
            state.SkipWithError(("the scene " + scene + " does not load").c_str());
            break;
        }
    }
    timing.report(state);
    state.counters["files"] = static_cast<double>(files.size());
    state.SetLabel(scene);
}

// Builds the 1,000-object and the 20,000-object scene alternately into fresh engines; `ratio` is
// the cost an object at 20k over the cost an object at 1k (1 is linear).
void Generated(benchmark::State& state) {
    const int small = static_cast<int>(state.range(0)), large = static_cast<int>(state.range(1));
    const json smallScene = generateScene(small), largeScene = generateScene(large);
    double seconds[2] = {0, 0};
    auto build = [&](const json& scene, int side) {
        BenchEngine bench(registerClasses);
        auto begin = std::chrono::steady_clock::now();
        const bool loaded = bench->loadSceneFromJson("Generated", scene);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        seconds[side] += s;
        return loaded ? s : -1.0;
    };
    for (auto _ : state) {
        const double s = build(largeScene, 0);
        if (s < 0 || build(smallScene, 1) < 0) {
            state.SkipWithError("the generated scene does not load");
            break;
        }
        state.SetIterationTime(s);
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    const double largeEach = seconds[0] / n / large, smallEach = seconds[1] / n / small;
    state.counters["us_per_object_large"] = largeEach * 1e6;
    state.counters["us_per_object_small"] = smallEach * 1e6;
    state.counters["ratio"] = smallEach > 0 ? largeEach / smallEach : 0;
}

BENCHMARK(Level)->Name("SceneLoad/Level")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Generated)
    ->Name("SceneLoad/Generated")
    ->ArgNames({"small", "large"})
    ->Args({1000, 20000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(FromJson)
    ->Name("SceneLoad/FromJson")
    ->ArgNames({"objects"})
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace md::bench
