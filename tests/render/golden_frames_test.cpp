// Whole frames compared with stored pictures: a level in play with its HUD (texts, plain panels,
// a picture turned on the screen, a button held down and one that cannot be pressed, a half
// see-through canvas group, the radar camera's render texture shown by an image, fog and the
// sun), and a level's end panel over the fade image drawn at 60 % by its drawn-opacity multiplier.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "tests/render/golden_image.h"
#include "tests/render/render_harness.h"

namespace md::test {
namespace {

// A finger goes down on the element and stays there, so its button shows the pressed look.
void holdDown(RenderHarness& h, const std::string& path) {
    GameObject* o = h.engine().find(path);
    ASSERT_NE(o, nullptr) << path;
    auto rect = UiSystem::of(h.engine())->screenRect(*o);
    ASSERT_TRUE(rect) << path;
    h.engine().input().queueTouch(1, TouchPhase::Began, rect->center());
}

TEST(GoldenFrames, ALevelInPlayWithItsHudAndTheRadarTexture) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Hud");
    holdDown(h, "HUD/Fire");
    h.frame();
    EXPECT_TRUE(matchesGolden(h.frame(), "hud"));
}

TEST(GoldenFrames, AnEndPanelOverTheFadeImage) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Panel");
    h.engine().find("HUD/FadeImage")->get<Image>()->setDrawnAlpha(0.6f);
    holdDown(h, "HUD/Level_Complete/Restart");
    h.frame();
    EXPECT_TRUE(matchesGolden(h.frame(), "panel"));
}

}  // namespace
}  // namespace md::test
