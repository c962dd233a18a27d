// The shipped Level-1 in a window: holding W while the narration, the level-start panel and the
// instruction pages are up leaves the car where it stands; the same key drives it once the last
// page is closed.
#include <gtest/gtest.h>

#include "app/pointer_driver.h"
#include "app/timeline.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(LevelStartGate, HoldingWBeforeStartLeavesTheCarWhereItStands) {
    test::TestEngine t({}, MD_SOURCE_CONTENT);
    app::PointerDriver fingers(t.engine());
    ASSERT_TRUE(t->loadSceneNow("Level-1"));
    t.run(0.8);  // the car is spawned at 0.5 s
    GameObject* car = t->find("PlayerCar");
    ASSERT_TRUE(car);
    t->input().queueKey(Key::W, true);
    t.run(0.5);  // settled on its wheels
    const Vec3 standing = car->transform().position();
    t.run(3);
    EXPECT_LT((car->transform().position() - standing).length(), 0.05f);

    t.run(6);  // the narration has typed its lines and the start panel is up
    auto click = [&](const std::string& element, int frames) {
        app::Timeline tap = app::parseTimeline("0 click " + element + "\n", "test");
        ASSERT_EQ(fingers.apply(tap.events[0]), "");
        for (int i = 0; i < frames; ++i) {
            t.frames(1);
            fingers.afterFrame();
        }
    };
    click("Start", 60);
    for (int page = 0; page < 4; ++page) click("NextPage", 30);
    EXPECT_LT((car->transform().position() - standing).length(), 0.05f) << "the pages are still open";
    click("NextPage", 150);
    EXPECT_GT((car->transform().position() - standing).length(), 1.0f) << "W drives once play has begun";
}
