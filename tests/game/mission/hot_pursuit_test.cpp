// The shipped Level-2: what its recorded runs do not reach. The roadblock that shuts the road north
// of the market fails the level when the car runs into it, and the radar shows the police cars
// near the car and puts the far-off garage on its rim.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class HotPursuit : public ::testing::Test {
protected:
    HotPursuit() : t({}, MD_SOURCE_CONTENT) {}

    // The level loaded and in play: the car spawned, the game started as the last page does.
    void SetUp() override {
        ASSERT_TRUE(t->loadSceneNow("Level-2"));
        t.run(0.8);
        ASSERT_TRUE(game::GameManager::GM);
        game::GameManager::GM->fireGameStart();
        ASSERT_TRUE(t->find("PlayerCar"));
    }
    GameObject& car() { return *t->find("PlayerCar"); }
    // The project's radar layers (content/build.json).
    static int layerOf(const std::string& name) { return name == "Radar" ? 8 : 9; }

    test::TestEngine t;
};

}  // namespace

TEST_F(HotPursuit, RunningIntoTheRoadblockFailsTheLevelWithItsOwnText) {
    // Put on the road south of the roadblock (at x 300, z 250), heading north at 12 m/s.
    car().transform().setPosition({303, 0.1f, 234});
    car().transform().setEulerAngles({0, 0, 0});
    car().get<Rigidbody>()->setVelocity({0, 0, 12});
    t.run(4);
    EXPECT_TRUE(game::GameManager::GameOver);
    EXPECT_EQ(game::UIController::UC->Txt_Level_Failed->text, "You Drove Into the Roadblock");
    EXPECT_TRUE(t->find("HUD/Level_Fail")->activeInHierarchy());
}

TEST_F(HotPursuit, TheRadarFollowsTheCarWithThePoliceInRangeAndTheGarageOnItsRim) {
    // Ten metres from the north patrol's car, which is drawn where it is; the garage, more than
    // 100 m off, by its marker on the rim of the radar's 42 m range.
    car().transform().setPosition(t->find("Police1")->transform().position() + Vec3{0, 0.2f, -10});
    car().get<Rigidbody>()->setVelocity({0, 0, 0});
    t.frames(3);
    GameObject& radarCamera = *t->find("RadarCamera");
    EXPECT_NEAR(radarCamera.transform().position().x, car().transform().position().x, 0.01f);
    EXPECT_NEAR(radarCamera.transform().position().z, car().transform().position().z, 0.01f);

    auto markers = [&](const char* tracked) {
        std::vector<GameObject*> found;
        for (const auto& child : t->find(tracked)->children())
            if (child->name().rfind("RadarBlip", 0) == 0) found.push_back(child.get());
        return found;
    };
    for (const char* tracked : {"Police0", "Police1", "SafeGarage"}) {
        SCOPED_TRACE(tracked);
        ASSERT_EQ(markers(tracked).size(), 2u) << "a blip and a rim marker";
    }
    const Vec3 centre = car().transform().position();
    for (const char* tracked : {"Police0", "Police1", "SafeGarage"}) {
        SCOPED_TRACE(tracked);
        std::vector<GameObject*> pair = markers(tracked);
        GameObject* blip = pair[0];
        GameObject* rim = pair[1];
        const bool inRange = (blip->transform().position() - centre).length() <= 42;
        EXPECT_EQ(blip->layer(), layerOf(inRange ? "Radar" : "Invisible"));
        EXPECT_EQ(rim->layer(), layerOf(inRange ? "Invisible" : "Radar"));
        if (!inRange) {
            EXPECT_NEAR((rim->transform().position() - centre).length(), 42, 0.5f);
        }
    }
    EXPECT_LE((t->find("Police1")->transform().position() - centre).length(), 42) << "the north patrol is near";
    EXPECT_GT((t->find("SafeGarage")->transform().position() - centre).length(), 42) << "the garage is far";
}
