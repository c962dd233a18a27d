// The shipped Level-1 in a window: holding W while the level-start panel is up leaves the car
// where it stands; the same key drives it once START is pressed.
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

    app::Timeline start = app::parseTimeline("0 click Start\n", "test");
    ASSERT_EQ(fingers.apply(start.events[0]), "");
    for (int i = 0; i < 150; ++i) {
        t.frames(1);
        fingers.afterFrame();
    }
    EXPECT_GT((car->transform().position() - standing).length(), 1.0f) << "W drives once play has begun";
}
