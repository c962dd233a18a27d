// The start-up overlay: its 17-second sequence of pages and fades, in scaled time.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/flow/loading.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

const char* kOverlayScene = R"({"objects": [
  {"name": "Overlay", "active": false,
   "components": [{"type": "Loading", "Disclaimer": "Overlay/Disclaimer", "AccountLogo": "Overlay/Logo",
                   "FadeScreen": "Fade"}],
   "children": [{"name": "Disclaimer"}, {"name": "Logo", "active": false}]},
  {"name": "Fade", "components": [{"type": "Image", "color": "#00000000"}]}
]})";

class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() {
        t.load(kOverlayScene);
        overlay = &t.object("Overlay");
    }
    bool shown(const char* child) { return overlay->findChild(child)->activeInHierarchy(); }
    Image& fade() { return *t->find("Fade")->get<Image>(); }
    // Runs up to `seconds` after the overlay was enabled.
    void runTo(double seconds) { t.run(seconds - (t->time().time() - enabledAt)); }
    void enable() {
        overlay->setActive(true);
        enabledAt = t->time().time();
    }

    test::TestEngine t;
    GameObject* overlay = nullptr;
    double enabledAt = 0;
};

}  // namespace

TEST_F(LoadingTest, ThePagesChangeWhileTheScreenIsBlackAndTheOverlaySwitchesOffAfterSeventeenSeconds) {
    enable();
    runTo(4.9);
    EXPECT_EQ(fade().drawnAlpha(), 1);  // the scene's own colour is replaced only by the first fade
    EXPECT_FALSE(fade().crossFading());
    runTo(7.0);
    EXPECT_EQ(fade().drawnAlpha(), 1);  // black for half a second before the page changes
    EXPECT_TRUE(shown("Disclaimer"));
    EXPECT_EQ(fade().color.a, 1);
    runTo(7.6);
    EXPECT_FALSE(shown("Disclaimer"));
    EXPECT_TRUE(shown("Logo"));
    EXPECT_LT(fade().drawnAlpha(), 1);  // and fading back
    runTo(9.6);
    EXPECT_EQ(fade().drawnAlpha(), 0);
    runTo(16.9);
    EXPECT_TRUE(overlay->activeSelf());
    runTo(17.1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(fade().crossFading());  // the scheduled fade back still runs with the overlay off
    runTo(19.2);
    EXPECT_EQ(fade().drawnAlpha(), 0);
}

TEST_F(LoadingTest, WithTheGameFrozenTheOverlayStaysOnTheDisclaimerUntilTimeRunsAgain) {
    t->time().setTimeScale(0);
    enable();
    t.run(60);
    EXPECT_TRUE(shown("Disclaimer"));
    EXPECT_FALSE(fade().crossFading());
    t->time().setTimeScale(1);
    enabledAt = t->time().time();  // scaled time starts counting now
    runTo(7.6);
    EXPECT_TRUE(shown("Logo"));
}

TEST_F(LoadingTest, ASecondRunStartsOnWhicheverPageIsShown) {
    enable();
    runTo(17.1);
    ASSERT_FALSE(overlay->activeSelf());
    enable();
    EXPECT_TRUE(shown("Logo"));
    EXPECT_FALSE(shown("Disclaimer"));
    runTo(17.1);
    EXPECT_FALSE(overlay->activeSelf());
}
