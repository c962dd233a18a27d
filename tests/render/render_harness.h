#pragma once
// An engine with the desktop renderer, drawing into an offscreen picture of a small 16:9 size
// (SDL's offscreen video driver gives a real GL context through EGL and Mesa, with no X server).
// Where no GL context can be made (no Mesa drivers, a sandbox without /dev/dri and no software
// fallback), `ready()` is false and tests skip through MD_REQUIRE_GL.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/display.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "tests/support/test_engine.h"

#define MD_REQUIRE_GL(harness) \
    if (!(harness).ready()) GTEST_SKIP() << "no OpenGL context: " << (harness).problem()

namespace md::test {

// The fixture content with the scenes the render tests draw.
std::filesystem::path renderFixtures();

class RenderHarness {
public:
    RenderHarness(int width = 320, int height = 180, const std::function<void(Registry&)>& extra = {},
                  std::filesystem::path content = renderFixtures());
    ~RenderHarness();

    bool ready() const { return renderer_ != nullptr; }
    const std::string& problem() const { return problem_; }

    TestEngine& test() { return *test_; }
    Engine& engine() { return test_->engine(); }
    Renderer& renderer() { return *renderer_; }
    Display& display() { return *display_; }

    // Loads a scene of the content; fails the test on content errors.
    void load(const std::string& scene);
    // Runs one frame and returns the picture it drew.
    RgbaImage frame(float dt = 1.0f / 60);

private:
    std::string problem_;
    std::unique_ptr<Display> display_;  // outlives the engine, whose renderer holds GL objects
    std::unique_ptr<TestEngine> test_;
    Renderer* renderer_ = nullptr;
};

// A pixel's channels, for checks of single points.
struct Rgba {
    int r, g, b, a;
};
Rgba pixelAt(const RgbaImage& image, int x, int y);

}  // namespace md::test
