// Two large plain layers over the same rectangle (a dimmed backdrop under a fade) are blended as
// one colour where nothing lies between them, which halves the pixels the UI fills there. The
// picture must be what blending them one after the other gives, and what lies between them
// must still show under the upper one.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/render_harness.h"

namespace md::test {
namespace {

// `over` at `alpha` blended over `under`, one channel in 0..255.
double blend(double under, double over, double alpha) { return over * alpha + under * (1 - alpha); }

void expectNear(Rgba got, double r, double g, double b, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, r, 1.5);
    EXPECT_NEAR(got.g, g, 1.5);
    EXPECT_NEAR(got.b, b, 1.5);
}

TEST(UiLayers, StackedPlainLayersShowAsIfBlendedInTurnWithWhatLiesBetweenUnderTheUpperOne) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Layers");
    const double backdrop = 0x99 / 255.0, fade = 0x80 / 255.0;
    // Black where no camera draws; then the backdrop, then the fade.
    auto outside = [&](double c) { return blend(blend(0, c, backdrop), 0, fade); };
    struct Case {
        bool panel;
        const char* what;
    };
    for (const Case c : {Case{true, "a panel between the layers"}, Case{false, "nothing between them"}}) {
        SCOPED_TRACE(c.what);
        h.engine().find("HUD/Panel")->setActive(c.panel);
        const RgbaImage frame = h.frame();
        ASSERT_EQ(frame.width, 320);
        expectNear(pixelAt(frame, 5, 5), outside(0x33), outside(0x66), outside(0x99), "a corner");
        expectNear(pixelAt(frame, 160, 10), outside(0x33), outside(0x66), outside(0x99), "above the panel");
        if (c.panel) expectNear(pixelAt(frame, 160, 90), blend(255, 0, fade), 0, 0, "the panel, under the fade");
        else expectNear(pixelAt(frame, 160, 90), outside(0x33), outside(0x66), outside(0x99), "the middle");
    }
}

}  // namespace
}  // namespace md::test
