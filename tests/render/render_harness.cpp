#include "tests/render/render_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace md::test {
namespace {
bool madeGlContext = false;
}  // namespace
}  // namespace md::test

// LeakSanitizer's end-of-run check stops every thread of the process; under load, Mesa's driver
// threads ending at that moment have crashed the check ("Tracer caught signal 11") after the test
// itself passed. A test process that made a GL context skips that one check; AddressSanitizer's
// checks stay on, and the leak check still covers every other test. Only sanitizer builds call it.
extern "C" int __lsan_is_turned_off() { return md::test::madeGlContext ? 1 : 0; }

namespace md::test {

std::filesystem::path renderFixtures() { return std::filesystem::path(MD_TEST_FIXTURES) / "render"; }

RenderHarness::RenderHarness(int width, int height, const std::function<void(Registry&)>& extra,
                             std::filesystem::path content) {
    // llvmpipe starts a thread per core; two keep shared test machines responsive and give the
    // same pictures (the rasteriser's result does not depend on the thread count).
    setenv("LP_NUM_THREADS", "2", 0);
    DisplayOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    display_ = Display::open(options, problem_);
    if (!display_) return;
    madeGlContext = true;
    test_ = std::make_unique<TestEngine>(extra, std::move(content));
    test_->platform().requestResolution(width, height, false);
    auto renderer = Renderer::create(engine(), *display_, {}, problem_);
    if (!renderer) return;
    renderer_ = renderer.get();
    engine().addSubsystem(std::move(renderer));
}

RenderHarness::~RenderHarness() {
    test_.reset();
    display_.reset();
}

void RenderHarness::load(const std::string& scene) {
    if (!engine().loadSceneNow(scene)) {
        std::string all;
        for (auto& e : engine().contentErrors()) all += e.toString() + "\n";
        FAIL() << "scene " << scene << " did not load:\n" << all;
    }
}

RgbaImage RenderHarness::frame(float dt) {
    engine().tick(dt);
    return renderer_->readFrame();
}

Rgba pixelAt(const RgbaImage& image, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

}  // namespace md::test
