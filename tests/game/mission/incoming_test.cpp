// The shipped Level-4: what its recorded runs do not reach. A missile that comes down beside the
// car throws it up and the level goes on; one that comes down on the car fails the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class Incoming : public ::testing::Test {
protected:
    Incoming() : t({}, MD_SOURCE_CONTENT) {}

    // In play, the car standing in the middle of the yard facing north; the drone is not up yet.
    void SetUp() override {
        ASSERT_TRUE(t->loadSceneNow("Level-4"));
        t.run(0.8);
        ASSERT_TRUE(game::GameManager::GM);
        game::GameManager::GM->fireGameStart();
        car().transform().setPosition({0, 0.1f, 115});
        car().transform().setEulerAngles({0, 0, 0});
        car().get<Rigidbody>()->setVelocity({});
        t.run(1.5);
    }
    GameObject& car() { return *t->find("PlayerCar"); }

    // A yard missile fired north, as the drone fires along the car's heading (5 degrees up), from
    // 2 m up, `across` metres to the car's side, far enough back that its arc comes down beside
    // the middle of the car, 58 m on. Returns the fastest the car rose in the next three seconds.
    float fireFrom(float across) {
        GameObject& launch = t->createObject("TestLaunch");
        launch.transform().setPosition({across, 2, 56});
        game::GameManager::GM->_go_Rocket1 = &launch;
        game::GameManager::GM->CreateMessile();
        float rise = 0;
        for (int frame = 0; frame < 180; ++frame) {
            t.frames(1);
            rise = std::max(rise, car().get<Rigidbody>()->velocity().y);
        }
        return rise;
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(Incoming, AMissileThatComesDownBesideTheCarThrowsItUpAndTheLevelGoesOn) {
    const float rise = fireFrom(3.2f);
    EXPECT_GT(rise, 2.5f) << "the blast's shockwave reached the car";
    EXPECT_LT(rise, 5.0f) << "a hop the car lands from, not a throw";
    EXPECT_FALSE(game::GameManager::GameOver);
    EXPECT_LT(car().transform().position().y, 0.5f) << "back on its wheels";
}

TEST_F(Incoming, AMissileThatComesDownOnTheCarFailsTheLevel) {
    fireFrom(0);
    EXPECT_TRUE(game::GameManager::GameOver);
    EXPECT_EQ(game::UIController::UC->Txt_Level_Failed->text, "A Missile Hit You");
}
