// Pointers and touches on the UI: what a pointer hits, which buttons it presses, and the events
// buttons fire. The scenes are laid out on the 1280 x 720 reference screen, so screen pixels are
// canvas units with y flipped.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_classes.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// What the scene's buttons report, in order.
struct Clicks : Behaviour {
    std::vector<std::string> got;
    void record(std::string what) { got.push_back(std::move(what)); }
    static void reflect(Reflector<Clicks>& r) { r.op<&Clicks::record>("record"); }
};

void registerClicks(Registry& r) { r.add<Clicks>("Clicks"); }

// An element at `offset` from the canvas centre, with the given components.
std::string element(const std::string& name, const std::string& offset, const std::string& size,
                    const std::string& components, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(")" + extra +
           R"(, "components": [{"type": "RectTransform", "anchoredPosition": )" + offset + R"(, "size": )" + size +
           "}" + components + "]}";
}

std::string button(const std::string& label, const std::string& more = "") {
    return R"(, {"type": "Image"}, {"type": "Button")" + more +
           R"(, "onClick": [{"target": "Log", "type": "Clicks", "op": "record", "arg": ")" + label + R"("}]})";
}

std::string scene(const std::vector<std::string>& elements) {
    std::string children;
    for (auto& e : elements) children += (children.empty() ? "" : ", ") + e;
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
           R"(]}, {"name": "Log", "components": [{"type": "Clicks"}]}]})";
}

class UiPointerTest : public ::testing::Test {
protected:
    TestEngine t{registerClicks};

    std::vector<std::string>& got() { return t->find("Log")->get<Clicks>()->got; }
    GameObject& object(const std::string& path) { return t.object(path); }
    bool drawn(const std::string& name) {
        for (const UiDrawItem& item : UiSystem::of(t.engine())->drawList())
            if (item.object->name() == name) return true;
        return false;
    }
    // A canvas point (origin bottom-left) as the screen pixel a finger touches.
    static Vec2 screen(Vec2 canvas) { return {canvas.x, 720 - canvas.y}; }
    static Vec2 centre(float dx = 0, float dy = 0) { return screen({640 + dx, 360 + dy}); }

    void down(Vec2 at, int finger = 1) {
        t->input().queueTouch(finger, TouchPhase::Began, at);
        t.frames(1);
    }
    void move(Vec2 to, int finger = 1) {
        t->input().queueTouch(finger, TouchPhase::Moved, to);
        t.frames(1);
    }
    void up(Vec2 at, int finger = 1) {
        t->input().queueTouch(finger, TouchPhase::Ended, at);
        t.frames(1);
    }
    void tap(Vec2 at) {
        down(at);
        up(at);
    }
    std::vector<std::string> tapAndTake(Vec2 at) {
        tap(at);
        return std::exchange(got(), {});
    }
};

using List = std::vector<std::string>;

}  // namespace

TEST_F(UiPointerTest, TheTopMostElementUnderThePointerWins) {
    t.load(scene({
        element("Back", "[0, 0]", "[400, 400]", button("back")),
        element("Front", "[0, 0]", "[200, 200]", button("front")),
        // Later in the hierarchy, so on top, but hidden: neither drawn nor hit.
        element("Ghost", "[0, 0]", "[600, 600]", button("ghost"), R"(, "active": false)"),
        // A text over everything does not catch pointers, so a label never covers its button.
        element("Label", "[0, 0]", "[1280, 720]", R"(, {"type": "Text", "text": "over all"})"),
    }));
    EXPECT_EQ(tapAndTake(centre()), List{"front"});
    EXPECT_EQ(tapAndTake(centre(150, 150)), List{"back"});
    EXPECT_EQ(tapAndTake(centre(300, 0)), List{});
    EXPECT_FALSE(drawn("Ghost"));
    EXPECT_TRUE(drawn("Label"));

    object("Ghost").setActive(true);
    EXPECT_TRUE(drawn("Ghost"));
    EXPECT_EQ(tapAndTake(centre()), List{"ghost"});
    EXPECT_EQ(tapAndTake(centre(290, 0)), List{"ghost"});
}

TEST_F(UiPointerTest, ElementsThatCannotBePressedAreSkippedAndCoversStopThePointer) {
    t.load(scene({
        element("Free", "[-400, 0]", "[200, 200]", button("free")),
        // A non-interactable button is not pressed, and it still covers what lies under it.
        element("Locked", "[-400, 0]", "[200, 200]", button("locked", R"(, "interactable": false)")),
        element("Covered", "[400, 0]", "[200, 200]", button("covered")),
        element("Cover", "[400, 0]", "[200, 200]", R"(, {"type": "Image", "color": "#00000080"})"),
        R"({"name": "Group", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [)" +
            element("Grouped", "[0, 250]", "[200, 100]", button("grouped")) + "]}",
        element("Below", "[0, -250]", "[200, 100]", button("below")),
        R"({"name": "Glass", "components": [{"type": "CanvasGroup", "blocksRaycasts": false}], "children": [)" +
            element("Pane", "[0, -250]", "[300, 200]", R"(, {"type": "Image"})") + "]}",
    }));
    struct Case {
        const char* what;
        Vec2 at;
        List wanted;
    };
    const Case before[] = {
        {"locked button over a free one", centre(-400, 0), {}},
        {"button under a cover", centre(400, 0), {}},
        {"button in a non-interactable group", centre(0, 250), {}},
        {"button under a group that lets pointers through", centre(0, -250), {"below"}},
    };
    for (const Case& c : before) EXPECT_EQ(tapAndTake(c.at), c.wanted) << c.what;

    object("Locked").get<Button>()->setInteractable(true);
    object("Group").get<CanvasGroup>()->setInteractable(true);
    // A cover faded out completely is not hit any more (a full-screen fade image that has faded
    // away must not block the screen); a nearly invisible one still is.
    object("Cover").get<Image>()->setDrawnAlpha(0.001f);
    const Case after[] = {
        {"unlocked button", centre(-400, 0), {"locked"}},
        {"button under a nearly invisible cover", centre(400, 0), {}},
        {"button in a group made interactable", centre(0, 250), {"grouped"}},
    };
    for (const Case& c : after) EXPECT_EQ(tapAndTake(c.at), c.wanted) << c.what;
    object("Cover").get<Image>()->setDrawnAlpha(0);
    EXPECT_EQ(tapAndTake(centre(400, 0)), List{"covered"});
}

TEST_F(UiPointerTest, AButtonFiresPressAndReleaseAndClicksOnlyWhenLetGoOverItself) {
    std::string events = R"(, "onPress": [{"target": "Log", "type": "Clicks", "op": "record", "arg": "press"}],)"
                         R"( "onRelease": [{"target": "Log", "type": "Clicks", "op": "record", "arg": "release"}])";
    t.load(scene({element("Btn", "[0, 0]", "[200, 200]", button("click", events)),
                  element("Icon", "[0, 0]", "[50, 50]", R"(, {"type": "Image"})", "")}));
    // The icon is a later sibling, on top: a pointer on it goes to nothing, since it is not a
    // child of the button.
    EXPECT_EQ(tapAndTake(centre(0, 0)), List{});

    down(centre(60, 60));
    EXPECT_EQ(got(), List{"press"});
    EXPECT_TRUE(object("Btn").get<Button>()->isPressed());
    move(centre(400, 0));  // slides off
    up(centre(400, 0));
    EXPECT_EQ(std::exchange(got(), {}), (List{"press", "release"}));

    // Two fingers: one press, and the release and click come when the last one lifts.
    down(centre(60, 60), 1);
    down(centre(-60, -60), 2);
    up(centre(60, 60), 1);
    EXPECT_EQ(got(), List{"press"});
    up(centre(-60, -60), 2);
    EXPECT_EQ(std::exchange(got(), {}), (List{"press", "release", "click"}));

    // The mouse presses like a finger; a button made non-interactable while held releases
    // without a click.
    t->input().queueMouseMove(centre(60, 60));
    t->input().queueMouseButton(0, true);
    t.frames(1);
    object("Btn").get<Button>()->setInteractable(false);
    t->input().queueMouseButton(0, false);
    t.frames(1);
    EXPECT_EQ(std::exchange(got(), {}), (List{"press", "release"}));
}

TEST_F(UiPointerTest, TheReferenceCanvasIsScaledToTheScreenAndCanvasesDrawBySortOrder) {
    t.load(R"({"objects": [
        {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Corner", "components": [
                {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                 "anchoredPosition": [-40, -160], "size": [200, 80]},
                {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Log", "type": "Clicks", "op": "record", "arg": "top"}]}]}]},
        {"name": "Bottom", "components": [{"type": "Canvas"}], "children": [
            {"name": "Full", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, -40]},
                {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Log", "type": "Clicks", "op": "record", "arg": "bottom"}]}]}]},
        {"name": "Log", "components": [{"type": "Clicks"}]}]})");
    UiSystem& ui = *UiSystem::of(t.engine());
    struct Case {
        int width, height;
        Rect corner, full;  // screen pixels, min = top-left
    };
    const Case cases[] = {
        {1280, 720, {{1040, 160}, {1240, 240}}, {{20, 20}, {1260, 700}}},
        {1920, 1080, {{1560, 240}, {1860, 360}}, {{30, 30}, {1890, 1050}}},
        // Wider than 16:9: the canvas keeps its shape, centred between bars.
        {2560, 720, {{1680, 160}, {1880, 240}}, {{660, 20}, {1900, 700}}},
    };
    for (const Case& c : cases) {
        t.platform().requestResolution(c.width, c.height, false);
        EXPECT_EQ(ui.screenRect(object("Top/Corner")), c.corner) << c.width << "x" << c.height;
        EXPECT_EQ(ui.screenRect(object("Bottom/Full")), c.full) << c.width << "x" << c.height;
        // The canvas with the higher sort order lies on top, whatever the hierarchy order.
        EXPECT_EQ(tapAndTake(c.corner.center()), List{"top"});
        EXPECT_EQ(tapAndTake(c.full.min + Vec2{5, 5}), List{"bottom"});
    }
}
