// The clay effect drawn by the real renderer through the game's own shader and atlas.
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "game/controls/clay_shader.h"
#include "tests/render/render_harness.h"

using namespace md;

namespace {

// The camera stands 4 units in front of the box at the same height, so a red box fills the middle
// of a blue background.
constexpr const char* kBoxScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -4],
   "components": [{"type": "Camera", "backgroundColor": "#204060"}]},
  {"name": "Sun", "euler": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#d04030"}]}
]})";

}  // namespace

TEST(ClayRender, TheGamesShaderCompilesAndRedrawsTheFrame) {
    test::RenderHarness h(320, 180, {}, MD_SOURCE_CONTENT);
    MD_REQUIRE_GL(h);
    h.test().load(kBoxScene, "Clay");
    RgbaImage plain = h.frame();
    auto& clay = Camera::main(h.engine())->gameObject().addComponent<game::Clay_Shader>();
    clay.Threshold = 0.5f;
    clay.Background = 2;
    // This frame runs the effect's own support check, which switches it off. It has to pass before
    // the effect is switched on by hand below, or the check would undo that.
    h.frame();
    // The harness's platform reports no image effects; the desktop window's does.
    EXPECT_FALSE(clay.enabled());
    clay.setEnabled(true);
    ASSERT_TRUE(clay.SCShader);
    EXPECT_TRUE(clay.Texture2);
    RgbaImage drawn = h.frame();
    ASSERT_EQ(drawn.pixels.size(), plain.pixels.size());
    long changed = 0;
    // Four bytes a pixel: only red (i) and blue (i + 2) are compared, and a difference of 16 or
    // less is ignored.
    for (size_t i = 0; i < plain.pixels.size(); i += 4)
        if (std::abs(plain.pixels[i] - drawn.pixels[i]) > 16 ||
            std::abs(plain.pixels[i + 2] - drawn.pixels[i + 2]) > 16)
            ++changed;
    // At 320 x 180 there are 57600 pixels, so more than 5760 must have changed.
    EXPECT_GT(changed, static_cast<long>(plain.pixels.size() / 4 / 10));
    for (const auto& line : h.test().log().messages(LogLevel::Warning))
        EXPECT_EQ(line.find("shader"), std::string::npos) << line;
}
