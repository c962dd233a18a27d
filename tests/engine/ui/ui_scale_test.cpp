// The UI scale: every element larger or smaller on the same screen, the edges' elements kept at
// the edges, and the hit test following what is drawn.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(UiScale, ElementsGrowWithTheScaleAndStayAnchoredToTheirEdges) {
    test::TestEngine t;
    t.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
          "anchoredPosition": [-50, -50], "size": [100, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    UiSystem& ui = *UiSystem::of(t.engine());
    GameObject& corner = *t->find("Canvas/Corner");
    struct Case {
        float scale;
        float left, right, bottom;  // screen pixels, y down
    };
    for (Case c : {Case{1, 1180, 1280, 100}, Case{1.2f, 1160, 1280, 120}, Case{0.8f, 1200, 1280, 80},
                   Case{5, 1080, 1280, 200}}) {  // held to 2
        ui.setScale(c.scale);
        auto r = ui.screenRect(corner);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->min.x, c.left, 1e-3) << c.scale;
        EXPECT_NEAR(r->max.x, c.right, 1e-3) << c.scale;
        EXPECT_NEAR(r->min.y, 0, 1e-3) << c.scale;
        EXPECT_NEAR(r->max.y, c.bottom, 1e-3) << c.scale;
        EXPECT_EQ(ui.receiverAt(r->center()), &corner) << c.scale;
    }
}
