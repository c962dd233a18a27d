// The camera shake: when it starts and ends, where it may wander, pauses, and overlapping shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/controls/camera_shaker.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::CameraShaker;

namespace {

constexpr float kDt = 1.0f / 60;

// A rig 2 s of wait and 1 s of shake, with the default radii.
std::string shakeScene(const std::string& components = R"({"type": "CameraShaker", "waitTime": 2, "ShakeTime": 1},
      {"type": "ShakeCamera"})") {
    return R"({"objects": [{"name": "Rig", "position": [1, 2, 3], "components": [)" + components + "]}]}";
}

class CameraShakeTest : public ::testing::Test {
protected:
    void start(const std::string& scene = shakeScene()) {
        t.load(scene);
        t.frames(1, kDt);
    }
    Transform& rig() { return t->find("Rig")->transform(); }
    CameraShaker& shaker() { return *t->find("Rig")->get<CameraShaker>(); }

    test::TestEngine t;
};

}  // namespace

TEST_F(CameraShakeTest, AfterTheWaitTheObjectWandersWithinTheRadiiInXAndYOnlyThenStaysPut) {
    start();
    t.run(1.9, kDt);
    EXPECT_FALSE(shaker().ToShake);
    EXPECT_EQ(rig().position(), (Vec3{1, 2, 3}));
    t.run(0.2, kDt);
    ASSERT_TRUE(shaker().ToShake);
    EXPECT_EQ(shaker().initPos, (Vec3{1, 2, 3}));
    float widest = 0;
    Vec3 before = rig().position();
    float biggestStep = 0;
    while (shaker().ToShake) {
        t.frames(1, kDt);
        const Vec3 p = rig().position();
        widest = std::max({widest, std::abs(p.x - 1), std::abs(p.y - 2)});
        biggestStep = std::max(biggestStep, distance(p, before));
        before = p;
        EXPECT_LE(std::abs(p.x - 1), 3.5f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 2), 3.5f + 1e-4f);
        EXPECT_EQ(p.z, 3);
    }
    EXPECT_GT(widest, 0.01f);      // it did move
    EXPECT_LT(biggestStep, 0.5f);  // smoothly, not jumping about
    // Ended where the last frame put it, not back at the centre.
    const Vec3 last = rig().position();
    EXPECT_NE(last, (Vec3{1, 2, 3}));
    t.run(1, kDt);
    EXPECT_EQ(rig().position(), last);
}

TEST_F(CameraShakeTest, WhilePausedTheWaitAndTheShakeStandStill) {
    start();
    t->time().setTimeScale(0);
    t.run(3, kDt);
    EXPECT_FALSE(shaker().ToShake);
    t->time().setTimeScale(1);
    t.run(2.3, kDt);
    ASSERT_TRUE(shaker().ToShake);
    t->time().setTimeScale(0);
    const Vec3 frozen = rig().position();
    t.run(2, kDt);
    EXPECT_TRUE(shaker().ToShake);
    EXPECT_EQ(rig().position(), frozen);
    t->time().setTimeScale(1);
    t.run(0.2, kDt);
    EXPECT_NE(rig().position(), frozen);  // goes on where it stopped
    t.run(1, kDt);
    EXPECT_FALSE(shaker().ToShake);
}

TEST_F(CameraShakeTest, ALaterShakeRecentresOnTheDisplacedPlaceAndTheEarlierRunEndsBoth) {
    start(shakeScene(R"({"type": "CameraShaker", "waitTime": 0.5, "ShakeTime": 2}, {"type": "ShakeCamera"})"));
    t.run(1, kDt);  // the first shake runs from 0.5 s to 2.5 s
    ASSERT_TRUE(shaker().ToShake);
    t->find("Rig")->get<game::ShakeCamera>()->Shake();
    EXPECT_TRUE(t.log().contains("Shake here"));
    t.run(0.6, kDt);  // the second one's wait is over
    const Vec3 centre = shaker().initPos;
    EXPECT_NE(centre, (Vec3{1, 2, 3}));
    EXPECT_LE(distance(centre, rig().position()), 3.5f * std::sqrt(2.0f) * 2);
    t.run(1, kDt);  // past 2.5 s: the first run ends the shaking, the second is still waiting
    EXPECT_FALSE(shaker().ToShake);
    const Vec3 still = rig().position();
    t.run(1, kDt);
    EXPECT_EQ(rig().position(), still);
}

TEST_F(CameraShakeTest, ShakeOnAnObjectWithoutAShakerOnlyLogs) {
    start(shakeScene(R"({"type": "ShakeCamera"})"));
    t->find("Rig")->get<game::ShakeCamera>()->Shake();
    t.run(5, kDt);
    EXPECT_EQ(t.log().count("Shake here"), 1);
    EXPECT_EQ(rig().position(), (Vec3{1, 2, 3}));
}

TEST_F(CameraShakeTest, ShakeIsASceneOperation) {
    start(shakeScene(R"({"type": "CameraShaker", "waitTime": 0.2, "ShakeTime": 100}, {"type": "ShakeCamera"},
        {"type": "TimedEvent", "waitTime": 1, "triggerEvent": [{"target": "Rig", "type": "ShakeCamera", "op": "Shake"}]})"));
    t.run(0.5, kDt);
    const Vec3 firstCentre = shaker().initPos;
    t.run(1, kDt);  // the event at 1 s, then the new run's 0.2 s wait
    EXPECT_TRUE(t.log().contains("Shake here"));
    EXPECT_NE(shaker().initPos, firstCentre);
}

TEST(SmoothNoise, StaysWithinMinusOneAndOneAndStandsStillWithoutTime) {
    Random random(7);
    game::SmoothNoise noise(2, random);
    const float first = noise.read(0);
    EXPECT_EQ(noise.read(0), first);
    float previous = first;
    for (int i = 0; i < 2000; ++i) {
        const float v = noise.read(kDt);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 1);
        EXPECT_LT(std::abs(v - previous), 0.2f);
        previous = v;
    }
}
