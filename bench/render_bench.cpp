// One frame drawn offscreen at 1280 x 720 by the desktop renderer on Mesa's software rasteriser
// (llvmpipe), with LP_NUM_THREADS rasteriser threads (2 unless the environment says otherwise):
// the cameras, their meshes and the UI together, against the same frame with the UI alone (the
// cameras switched off). Counters: draw calls, triangles and UI elements of the frame; the time
// is that of the renderer's step alone, waited out to the end of the GPU's work (`frame_ms`, and
// the longest frame as `longest_ms`); the warm-up's queued work is drained before measuring.
//
// The scene is the content's "Level-1" with its HUD when the content has it. Until it does, the
// stand-in is the UI demo scene's canvas over a generated town of about 400 objects (ground,
// roads, boxes, cylinders, spheres and cones, one light, fog), drawn by one camera.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/scene/content_library.h"

namespace md::bench {
namespace {

// The game's classes on an engine with the renderer, drawing into a hidden 1280 x 720 picture.
class RenderBench {
public:
    bool open(std::string& problem) {
        setenv("LP_NUM_THREADS", "2", 0);
        DisplayOptions options;
        options.offscreen = true;
        display_ = Display::open(options, problem);
        if (!display_) return false;
        game_ = std::make_unique<BenchEngine>(BenchEngine::ShippedGame{});
        engine_ = &game_->engine();
        auto renderer = Renderer::create(*engine_, *display_, {}, problem);
        if (!renderer) return false;
        renderer_ = renderer.get();
        engine_->addSubsystem(std::move(renderer));
        return true;
    }
    ~RenderBench() {
        engine_ = nullptr;
        game_.reset();
    }

    // Level-1, or the stand-in; false when neither loads.
    bool loadLevel(std::string& scene) {
        const ContentLibrary* content = engine_->content();
        const bool hasLevel = content && content->buildIndexOf("Level-1") >= 0;
        scene = hasLevel ? "Level-1" : "UI-Demo + generated town";
        if (hasLevel) return engine_->loadSceneNow("Level-1");
        if (!engine_->loadSceneNow("UI-Demo")) return false;
        buildTown();
        return true;
    }

    void setCamerasEnabled(bool on) {
        for (Camera* c : engine_->findObjectsOfType<Camera>()) c->setEnabled(on);
    }

    Engine& engine() { return *engine_; }
    Renderer& renderer() { return *renderer_; }

private:
    GameObject& place(const std::string& mesh, Vec3 position, Vec3 scale, Color color) {
        GameObject& o = engine_->createObject(mesh);
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.setMesh(mesh);
        r.color = color;
        return o;
    }

    void buildTown() {
        GameObject& camera = engine_->createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition({0, 6, -30});
        camera.transform().setEulerAngles({12, 0, 0});
        camera.addComponent<Camera>().farClip = 400;
        engine_->createObject("Sun").addComponent<Light>().transform().setEulerAngles({50, -30, 0});
        auto& lighting = engine_->createObject("Lighting").addComponent<RenderSettings>();
        lighting.fog = true;
        lighting.fogStart = 60;
        lighting.fogEnd = 250;
        place("Plane", {0, 0, 0}, {400, 1, 400}, {0.4f, 0.55f, 0.3f, 1});
        const char* shapes[] = {"Box", "Cylinder", "Sphere", "Cone"};
        int n = 0;
        for (int row = 0; row < 20; ++row) {
            place("Box", {0, 0.02f, static_cast<float>(row) * 20}, {8, 0.04f, 20}, {0.25f, 0.25f, 0.27f, 1});
            for (int i = 0; i < 20; ++i, ++n) {
                float x = (i < 10 ? -1.0f : 1.0f) * (8 + static_cast<float>(i % 10) * 6);
                float h = 2 + static_cast<float>((n * 7) % 9);
                place(shapes[n % 4], {x, h / 2, static_cast<float>(row) * 20}, {4, h, 4},
                      {0.3f + 0.07f * static_cast<float>(n % 10), 0.4f, 0.6f, 1});
            }
        }
    }

    std::unique_ptr<Display> display_;  // outlives the engine, whose renderer holds GL objects
    std::unique_ptr<BenchEngine> game_;
    Engine* engine_ = nullptr;
    Renderer* renderer_ = nullptr;
};

void RenderFrame(benchmark::State& state, bool uiAlone) {
    RenderBench bench;
    std::string problem, scene;
    if (!bench.open(problem)) return state.SkipWithError(("no OpenGL: " + problem).c_str());
    if (!bench.loadLevel(scene)) return state.SkipWithError("the scene does not load");
    if (uiAlone) bench.setCamerasEnabled(false);
    // A second of play first: fades and panels settle, glyphs and meshes are uploaded.
    for (int i = 0; i < 60; ++i) bench.engine().tick(1.0f / 60);
    // The warm-up's queued drawing is done before the clock starts, so no frame pays for it.
    bench.renderer().finish();
    double longest = 0, total = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        bench.renderer().render();
        bench.renderer().finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        longest = std::max(longest, seconds);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["frame_ms"] = state.iterations() > 0 ? total * 1e3 / static_cast<double>(state.iterations()) : 0;
    state.counters["longest_ms"] = longest * 1e3;
    FrameStats s = bench.renderer().lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["ui_elements"] = s.uiElements;
    state.counters["lp_threads"] = std::atof(std::getenv("LP_NUM_THREADS"));
    state.SetLabel(scene);
}

BENCHMARK_CAPTURE(RenderFrame, LevelWithHud, false)
    ->Name("RenderFrame/LevelWithHud")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderFrame, UiAlone, true)
    ->Name("RenderFrame/UiAlone")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md::bench
