// The renderer sends vertex and instance data to the GPU only when it changed: a still frame
// uploads nothing, and a change uploads the one buffer it touches. Frames that re-sent every
// buffer kept the driver busy copying and, offscreen, piled the copies up in memory.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/render/render_harness.h"

namespace md::test {
namespace {

TEST(BufferUploads, AStillFrameSendsNothingAndAChangeSendsOnlyTheBufferItTouches) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Hud");  // two cameras (the main one and the radar's) and a HUD
    h.frame();
    h.frame();
    EXPECT_EQ((h.frame(), h.renderer().lastFrameStats().bufferUploads), 0);

    h.engine().find("HUD/Score")->get<Text>()->text = "7 / 9";
    EXPECT_EQ((h.frame(), h.renderer().lastFrameStats().bufferUploads), 1) << "the UI's vertices only";
    EXPECT_EQ((h.frame(), h.renderer().lastFrameStats().bufferUploads), 0);

    // The crate is seen by the main camera; each camera keeps its own instance buffer, so the
    // two views do not overwrite each other's every frame.
    GameObject* crate = h.engine().find("Crate");
    ASSERT_NE(crate, nullptr);
    crate->transform().setPosition(crate->transform().position() + Vec3{0.5f, 0, 0});
    const int moved = (h.frame(), h.renderer().lastFrameStats().bufferUploads);
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, 2);
    EXPECT_EQ((h.frame(), h.renderer().lastFrameStats().bufferUploads), 0);
}

}  // namespace
}  // namespace md::test
