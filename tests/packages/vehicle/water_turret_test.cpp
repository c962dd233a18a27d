// The fire truck's water cannon: its jet puts out a fire 15 m away and cannot reach one 40 m
// away at any elevation; a drag away from the on-screen controls turns it, the on-screen turn
// and spray buttons work it, and the spray key holds the jet on only while it is held.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/ui/ui_system.h"
#include "game/mission/fire_collision.h"
#include "packages/vehicle/water_turret.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::FireCollision;
using pkg::WaterTurret;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step, one particle update

std::string fire(const std::string& name, Vec3 at) {
    return R"(, {"name": ")" + name + R"(", "tag": "Fire", "position": [)" + std::to_string(at.x) + ",1," +
           std::to_string(at.z) + R"(], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
           {"type": "FireCollision", "waitTime": 0.5}]})";
}

class WaterTurretTest : public ::testing::Test {
protected:
    void load(const std::string& extra = "") {
        t.load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"template": "FireTruck", "name": "Engine", "position": [0, 0.3, 0]})" +
               extra + "]}");
        turret = t->find("Engine")->findChild("Turret")->get<WaterTurret>();
        jet = t->find("Engine")->findChild("Turret")->findChild("Barrel")->findChild("Nozzle")->get<ParticleSystem>();
        t.run(1, kStep);  // settles on its springs
    }
    // Sprays at `yaw` for `seconds`, sweeping the barrel from its lowest to its highest.
    void sweep(float yaw, float seconds) {
        turret->startSpray();
        const int steps = static_cast<int>(seconds / kStep);
        for (int i = 0; i < steps; ++i) {
            const float share = static_cast<float>(i % 250) / 250;
            turret->aim(yaw, turret->pitchMin + (turret->pitchMax - turret->pitchMin) * share);
            t.frames(1, kStep);
        }
        turret->stopSpray();
    }

    test::TestEngine t{{}, MD_SOURCE_CONTENT};
    WaterTurret* turret = nullptr;
    ParticleSystem* jet = nullptr;
};

}  // namespace

TEST_F(WaterTurretTest, PutsOutAFireFifteenMetresAwayButCannotReachOneAtForty) {
    // The turret sits 0.2 m behind the truck's centre: the fires stand 15 m and 40 m from it.
    load(fire("Near", {0, 0, 14.8f}) + fire("Far", {40, 0, -0.2f}));
    auto* near = t->find("Near")->get<FireCollision>();
    auto* far = t->find("Far")->get<FireCollision>();
    sweep(90, 15);
    EXPECT_EQ(far->health, 100) << "not a drop reaches 40 m";
    EXPECT_FALSE(far->isDead);
    sweep(0, 15);
    EXPECT_TRUE(near->isDead) << "health left " << near->health;
}

TEST_F(WaterTurretTest, TheSprayKeyHoldsTheJetOnAndLettingGoLetsTheWaterLand) {
    load();
    EXPECT_FALSE(jet->isEmitting());
    t->input().queueKey(Key::F, true);
    t.frames(10, kStep);
    EXPECT_TRUE(turret->spraying());
    EXPECT_TRUE(jet->isEmitting());
    EXPECT_GT(jet->particleCount(), 20);
    t->input().queueKey(Key::F, false);
    t.frames(1, kStep);
    EXPECT_FALSE(jet->isEmitting());
    t.run(2, kStep);
    EXPECT_EQ(jet->particleCount(), 0) << "what was out has landed";
}

TEST_F(WaterTurretTest, TheOnScreenButtonsAndADragElsewhereTurnItAndSpray) {
    load(R"(, {"template": "TurretButtons"})");
    UiSystem* ui = UiSystem::of(t.engine());
    ASSERT_NE(ui, nullptr);
    auto centre = [&](const char* name) { return ui->screenRect(*t->find(name))->center(); };

    // Held on the right-turn button for a second: 90 degrees a second.
    t->input().queueTouch(1, TouchPhase::Began, centre("TurnRight"));
    t.run(1, kStep);
    t->input().queueTouch(1, TouchPhase::Ended, centre("TurnRight"));
    t.frames(1, kStep);
    EXPECT_NEAR(turret->yaw(), 90, 3);
    EXPECT_NEAR(turret->pitch(), 0, 1e-3f) << "a press on a button is not a drag";

    // The spray button holds the jet on.
    t->input().queueTouch(2, TouchPhase::Began, centre("Spray"));
    t.frames(3, kStep);
    EXPECT_TRUE(jet->isEmitting());
    t->input().queueTouch(2, TouchPhase::Ended, centre("Spray"));
    t.frames(1, kStep);
    EXPECT_FALSE(jet->isEmitting());

    // A drag a third of the screen's height to the left and up, over open ground.
    const Vec2 from{640, 300};
    t->input().queueTouch(3, TouchPhase::Began, from);
    t.frames(1, kStep);
    t->input().queueTouch(3, TouchPhase::Moved, from + Vec2{-240, -60});
    t.frames(1, kStep);
    t->input().queueTouch(3, TouchPhase::Ended, from + Vec2{-240, -60});
    t.frames(1, kStep);
    EXPECT_NEAR(turret->yaw(), 90 - 60, 1);
    EXPECT_NEAR(turret->pitch(), 15, 1) << "dragged up, raised";
    // The barrel points where the turret says.
    const Vec3 aim = t->find("Engine")->findChild("Turret")->findChild("Barrel")->transform().forward();
    EXPECT_GT(aim.y, 0.2f);
    EXPECT_GT(aim.x, 0.3f);
}
