// The drawn-opacity multiplier of UI graphics and its cross-fade in scaled time.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/scene/state_dump.h"
#include "engine/ui/ui_classes.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary: fade times land on whole frames

// Starts a 2 s fade and a 2 s wait at the same moment, and notes the frame the wait ends in.
struct FadeAndWait : Behaviour {
    Handle<Image> image;
    uint64_t waitEndedAt = 0;
    void start() override {
        image = gameObject().get<Image>();
        image->fadeOut(2);
        startRoutine(waitTwoSeconds());
    }
    Routine waitTwoSeconds() {
        co_await seconds(2);
        waitEndedAt = time().frameCount();
    }
};

void registerFader(Registry& r) { r.add<FadeAndWait>("FadeAndWait"); }

class CrossFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Scaled", "components": [{"type": "Image", "color": "#000000ff"}]},
            {"name": "Unscaled", "components": [{"type": "Image"}]}]}]})");
        scaled = t->find("Canvas/Scaled")->get<Image>();
        unscaled = t->find("Canvas/Unscaled")->get<Image>();
    }
    TestEngine t{registerFader};
    Image* scaled = nullptr;
    Image* unscaled = nullptr;
};

}  // namespace

TEST_F(CrossFadeTest, AFadeRunsInScaledTimeAndStandsStillAtTimeScaleZero) {
    scaled->setDrawnAlpha(0);
    scaled->crossFadeAlpha(1, 2);
    unscaled->setDrawnAlpha(0);
    unscaled->crossFadeAlpha(1, 2, /*ignoreTimeScale=*/true);
    t.run(0.5, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.25f);

    t->time().setTimeScale(0);
    t.run(3, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.25f);
    EXPECT_TRUE(scaled->crossFading());
    EXPECT_FLOAT_EQ(unscaled->drawnAlpha(), 1);  // real time went on
    EXPECT_FALSE(unscaled->crossFading());

    t->time().setTimeScale(0.5f);
    t.run(1, kFrame);  // half a second of game time
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.5f);
    t->time().setTimeScale(1);
    t.run(1, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 1);
    EXPECT_FALSE(scaled->crossFading());
    // The colour is kept apart from the multiplier.
    EXPECT_FLOAT_EQ(scaled->color.a, 1);
    EXPECT_FLOAT_EQ(scaled->color.r, 0);
}

TEST_F(CrossFadeTest, ANewFadeReplacesTheRunningOneFromWhereItIs) {
    scaled->crossFadeAlpha(0, 2);
    t.run(1, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.5f);
    scaled->crossFadeAlpha(1, 1);
    t.run(0.5, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.75f);
    t.run(1, kFrame);  // past the end of the first fade too: nothing of it is left
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 1);

    // Setting the multiplier stops a fade; so does a fade of no duration.
    scaled->crossFadeAlpha(0, 1);
    t.run(0.25, kFrame);
    scaled->setDrawnAlpha(0.6f);
    t.run(1, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.6f);
    scaled->crossFadeAlpha(0, 1);
    scaled->crossFadeAlpha(0.2f, 0);
    t.run(1, kFrame);
    EXPECT_FLOAT_EQ(scaled->drawnAlpha(), 0.2f);
}

TEST_F(CrossFadeTest, AFadeEndsInTheFrameInWhichAWaitOfTheSameLengthEnds) {
    GameObject& o = *t->find("Canvas/Scaled");
    o.addComponent<FadeAndWait>();
    auto* fader = o.get<FadeAndWait>();
    uint64_t faded = 0;
    for (int i = 0; i < 200 && !faded; ++i) {
        t->tick(1.0f / 60);
        if (scaled->drawnAlpha() == 0) faded = t->time().frameCount();
    }
    ASSERT_NE(fader->waitEndedAt, 0u);
    EXPECT_EQ(faded, fader->waitEndedAt);
}

TEST_F(CrossFadeTest, TheDumpShowsOpacitiesAndRunningFades) {
    scaled->crossFadeAlpha(0, 2);
    unscaled->setDrawnAlpha(0.5f);
    t.run(1, kFrame);
    nlohmann::json dump = dumpState(t.engine());
    std::map<std::string, nlohmann::json> images;
    for (auto& o : dump["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "Image") images[o["path"]] = c;
    EXPECT_FLOAT_EQ(images["Canvas/Scaled"]["opacity"].get<float>(), 0.5f);
    EXPECT_EQ(images["Canvas/Scaled"]["crossFadingTo"], 0);
    EXPECT_FLOAT_EQ(images["Canvas/Unscaled"]["opacity"].get<float>(), 0.5f);
    EXPECT_FALSE(images["Canvas/Unscaled"].contains("crossFadingTo"));
}
