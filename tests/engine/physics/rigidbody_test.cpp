// Rigid bodies on the physics world: falling and resting, forces in their four modes, the
// explosion push, kinematic bodies, and colliders that are switched off.
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/contact_log.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::ContactLog;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Ticks of this length make one frame equal one physics step, so the expected speeds can be worked
// out by hand: a force of 100 on mass 2 adds 100 / 2 * 0.02 = 1 to the velocity.
constexpr float kStep = 0.02f;  // one fixed step per tick

// A 20 x 20 m floor whose top is at y = 0.
const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactLog"}]})";

// Joins complete JSON objects with commas and wraps them as the "objects" list of a scene. Nothing
// is checked here, so a malformed piece shows up only when the scene is loaded.
std::string scene(std::initializer_list<std::string> objects) {
    std::string s = R"({"objects": [)";
    bool first = true;
    for (const std::string& o : objects) {
        s += (first ? "" : ",") + o;
        first = false;
    }
    return s + "]}";
}

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectNear(Vec3 got, Vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class RigidbodyTest : public ::testing::Test {
protected:
    // The contact log is static and shared by all engines, so lines from an earlier test would
    // otherwise be counted in this one.
    void SetUp() override { ContactLog::lines().clear(); }
    // The name must belong to an active object with a Rigidbody, since the result is dereferenced
    // at once. The check is an EXPECT because GoogleTest's ASSERT macros work only in functions
    // that return void.
    Rigidbody& body(const char* name) {
        GameObject* o = t->find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get<Rigidbody>();
    }
    TestEngine t{md::test::registerContactScripts};
};

}  // namespace

TEST_F(RigidbodyTest, EachShapeFallsComesToRestOnTheGroundAndSleeps) {
    struct Case {
        const char* what;
        const char* ground;
        const char* collider;
        float restingY;  // of the object's origin
    };
    // Two triangles make a square of 20 x 20 at y = 0, the same height as the top of the box
    // floor. Both are wound so that their right-hand normal points up, towards the falling box.
    const char* meshGround = R"({"name": "Ground", "components": [{"type": "MeshCollider",
        "vertices": [[-10, 0, -10], [10, 0, -10], [-10, 0, 10], [10, 0, 10]], "triangles": [0, 2, 1, 1, 2, 3]}]})";
    // The resting height is the distance from the object's origin to its lowest point. The lying
    // capsule rests on its radius, 0.3, and the box of height 2 on its half, 1. The shifted box
    // has its bottom face at its origin, hence 0.
    const Case cases[] = {
        {"box on a box", kGround, R"({"type": "BoxCollider", "size": [1, 1, 1]})", 0.5f},
        {"sphere on a box", kGround, R"({"type": "SphereCollider", "radius": 0.5})", 0.5f},
        {"lying capsule on a box", kGround,
         R"({"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": "Z"})", 0.3f},
        {"tall box on a box", kGround, R"({"type": "BoxCollider", "size": [1, 2, 1]})", 1.0f},
        {"box on a triangle mesh", meshGround, R"({"type": "BoxCollider", "size": [1, 1, 1]})", 0.5f},
        {"box off its centre", kGround, R"({"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]})", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads its own Ground and Crate, so it gets its own engine and the fixture's
        // stays unused.
        TestEngine e{md::test::registerContactScripts};
        e.load(
            scene({c.ground,
                   std::string(R"({"name": "Crate", "position": [2, 3, 1], "components": [{"type": "Rigidbody"}, )") +
                       c.collider + "]}"}));
        Rigidbody& rb = *e->find("Crate")->get<Rigidbody>();
        // After 0.3 s of free fall the speed is about 2.9 and the crate has dropped some 0.44 m,
        // so even the tall box is still clear of the ground.
        e.run(0.3);
        EXPECT_LT(rb.velocity().y, -1.0f) << "it falls";
        e.run(3);
        expectNear(rb.transform().position(), {2, c.restingY, 1}, 0.05f);
        EXPECT_LT(rb.velocity().length(), 0.05f);
        e.run(3);
        EXPECT_TRUE(rb.isSleeping());
        // The crate is the only body that can move, so once it sleeps none is awake.
        EXPECT_EQ(e->subsystem<PhysicsWorld>()->awakeBodyCount(), 0);
    }
}

TEST_F(RigidbodyTest, ForcesChangeTheVelocityByTheirModesRule) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 push;
        Vec3 change;  // after one fixed step
    };
    // Impulse divides by the mass (10 / 2 = 5) and VelocityChange takes the push as it is. Force
    // and Acceleration act over the step: 100 / 2 * 0.02 = 1, and 50 * 0.02 = 1 whatever the mass.
    const Case cases[] = {
        {ForceMode::Impulse, 2, {10, 0, 4}, {5, 0, 2}},
        {ForceMode::Impulse, 0.5f, {0, -1, 0}, {0, -2, 0}},
        {ForceMode::VelocityChange, 5, {3, 0, 0}, {3, 0, 0}},
        {ForceMode::Force, 2, {100, 0, 0}, {100 / 2.0f * kStep, 0, 0}},
        {ForceMode::Acceleration, 7, {0, 0, 50}, {0, 0, 50 * kStep}},
    };
    // Without gravity or a collider, nothing but the push can change the velocity, and one body
    // can serve all the cases.
    t.load(scene({R"({"name": "Puck", "components": [{"type": "Rigidbody", "useGravity": false}]})"}));
    Rigidbody& rb = body("Puck");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumTraits<ForceMode>::values[static_cast<int>(c.mode)].first) + " with mass " +
                     std::to_string(c.mass));
        rb.setMass(c.mass);
        // A start other than zero shows that the push is added to the velocity and does not
        // replace it.
        rb.setVelocity({1, 1, 1});
        rb.addForce(c.push, c.mode);
        t->tick(kStep);
        expectNear(rb.velocity(), Vec3{1, 1, 1} + c.change, 1e-4f);
        t->tick(kStep);
        SCOPED_TRACE("a push lasts one step only");
        expectNear(rb.velocity(), Vec3{1, 1, 1} + c.change, 1e-4f);
    }
}

TEST_F(RigidbodyTest, DragSlowsWithoutReversingAndGravityCanBeSwitchedOff) {
    t.load(scene({R"({"name": "Floater", "components": [{"type": "Rigidbody", "useGravity": false, "drag": 1000}]})",
                  R"({"name": "Faller", "components": [{"type": "Rigidbody"}]})"}));
    body("Floater").setVelocity({10, 0, 0});
    t->tick(kStep);
    EXPECT_GT(body("Floater").velocity().x, 0.0f);
    // Drag 1000 over a step of 0.02 gives a factor of 20. Subtracting 20 times the speed would
    // throw the body backwards; dividing by 1 + 20 leaves about 0.476, and the result may not
    // exceed that.
    EXPECT_LT(body("Floater").velocity().x, 10 / (1 + 1000 * kStep) + 1e-3f);
    EXPECT_EQ(body("Floater").transform().position().y, 0.0f);
    t->tick(kStep);
    // Both ticks count, each adding 9.81 * 0.02, so the speed is about 0.392 downwards.
    EXPECT_NEAR(body("Faller").velocity().y, -9.81f * 2 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, TheExplosionPushFallsLinearlyToZeroAtTheRadius) {
    struct Case {
        const char* what;
        Vec3 centre;  // the body is at the origin
        float radius;
        float upwards;
        Vec3 change;  // force 10 as an impulse on 2 kg
    };
    // Lowering the centre by 2.5 puts it at (-2.5, -2.5, 0), so the push points up and sideways at
    // 45 degrees. Its size stays at 2.5, the half strength of the unlowered centre 2.5 away: the
    // lowering changes the direction but not the falloff.
    const float r2 = 2.5f / std::sqrt(2.0f);
    // Full strength is 10 / 2 = 5. The distance is taken to the body's origin and not to its box:
    // the box reaches to z = -2, only 3 from the centre at z = -5, and still the push there is
    // zero.
    const Case cases[] = {
        {"at the body: straight up, full", {0, 0, 0}, 5, 0, {0, 5, 0}},
        {"half way out: half, away from the centre", {-2.5f, 0, 0}, 5, 0, {2.5f, 0, 0}},
        {"lowered centre lifts the push", {-2.5f, 0, 0}, 5, 2.5f, {r2, r2, 0}},
        {"at the radius: nothing", {0, 0, -5}, 5, 0, {0, 0, 0}},
        {"beyond the radius: nothing", {0, 40, 0}, 5, 0, {0, 0, 0}},
        {"no radius reaches everywhere at full force", {0, 0, -100}, 0, 0, {0, 0, 5}},
    };
    t.load(scene({R"({"name": "Truck", "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false},
                     {"type": "BoxCollider", "size": [2, 1, 4]}]})"}));
    Rigidbody& rb = body("Truck");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rb.setVelocity({});
        rb.addExplosionForce(10, c.centre, c.radius, c.upwards, ForceMode::Impulse);
        // No tick is needed, as the impulse shows in the velocity at once.
        expectNear(rb.velocity(), c.change, 1e-4f);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyIsNotMovedByContactsOrForces) {
    t.load(scene({R"({"name": "Platform", "position": [0, 1, 0],
                     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [4, 1, 4]}]})",
                  R"({"name": "Ball", "position": [0.3, 4, 0],
                     "components": [{"type": "Rigidbody", "mass": 50}, {"type": "SphereCollider", "radius": 0.5}]})"}));
    Rigidbody& platform = body("Platform");
    platform.addForce({0, 1000, 0}, ForceMode::Impulse);
    platform.setVelocity({5, 0, 0});
    t.run(3);
    // Compared exactly, since neither the impulse, the given velocity nor the heavy ball may shift
    // the platform at all.
    EXPECT_EQ(platform.transform().position(), (Vec3{0, 1, 0}));
    EXPECT_EQ(platform.velocity(), Vec3{});
    // The platform's top is at 1.5, and the ball's radius adds 0.5.
    EXPECT_NEAR(body("Ball").transform().position().y, 2.0f, 0.05f) << "rests on the platform";

    // Moved by its transform, it carries the ball up with it.
    for (int i = 0; i < 50; ++i) {
        // Fifty steps of 0.02 raise the platform by 1 in one second, which takes the ball from 2
        // to 3.
        platform.transform().setPosition(platform.transform().position() + Vec3{0, 0.02f, 0});
        t->tick(kStep);
    }
    EXPECT_NEAR(body("Ball").transform().position().y, 3.0f, 0.1f);
}

TEST_F(RigidbodyTest, ADisabledColliderMakesNoContactsAndIsNotSeenByQueries) {
    struct Case {
        const char* what;
        const char* ground;
        const char* ball;
        bool groundDisabled;
    };
    const Case cases[] = {
        {"ground collider disabled",
         R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "enabled": false},
             {"type": "ContactLog"}]})",
         R"({"type": "SphereCollider", "radius": 0.5})", true},
        {"ball collider disabled", kGround, R"({"type": "SphereCollider", "radius": 0.5, "enabled": false})", false},
        {"ground trigger disabled",
         R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "isTrigger": true, "enabled": false},
             {"type": "ContactLog"}]})",
         R"({"type": "SphereCollider", "radius": 0.5})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log outlasts the engine of the case before, so it is cleared for each case as well
        // as in SetUp.
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        // Ground and ball both carry a ContactLog, so a callback on either side would show. For
        // the trigger this is the check that counts, as the ball would fall through an enabled one
        // too.
        e.load(scene({c.ground, std::string(R"({"name": "Ball", "position": [0, 2, 0], "components": [
            {"type": "Rigidbody"}, {"type": "ContactLog"}, )") +
                                    c.ball + "]}"}));
        e.run(2);
        EXPECT_LT(e->find("Ball")->transform().position().y, -2.0f) << "fell through";
        // The message is built only when the check fails, so front() is never called on an empty
        // log.
        EXPECT_TRUE(ContactLog::lines().empty()) << ContactLog::lines().front();
        if (!c.groundDisabled) continue;
        RaycastHit hit;
        // The ray accepts every layer and triggers too, so only the disabling can hide the ground.
        // It may still hit the ball, which has fallen far below the origin, hence the test by
        // name.
        EXPECT_FALSE(e->subsystem<PhysicsWorld>()->raycast({0, 5, 0}, {0, -1, 0}, 100, hit, LayerMask::everything(),
                                                           QueryTriggers::Collide) &&
                     hit.gameObject()->name() == "Ground");
    }
}

TEST_F(RigidbodyTest, ReEnablingAColliderBringsItsContactsBack) {
    t.load(scene({kGround, R"({"name": "Ball", "position": [0, 1, 0],
                     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]})"}));
    auto* ground = t->find("Ground")->get<BoxCollider>();
    ground->setEnabled(false);
    while (body("Ball").transform().position().y > 0.3f) t->tick(kStep);
    ground->setEnabled(true);  // the ball is now partly inside the floor
    t.run(2);
    EXPECT_NEAR(body("Ball").transform().position().y, 0.5f, 0.05f) << "pushed back out, resting";
    // A single enter and no exit: the contact begins once on re-enabling, and the ball is pushed
    // out without losing touch.
    EXPECT_EQ(ContactLog::of("Ground"), (std::vector<std::string>{"Ground collisionEnter obj=Ball col=Ball rb=Ball"}));
}

TEST_F(RigidbodyTest, RemovingWhatABodyRestsOnWakesIt) {
    t.load(scene({kGround, R"({"name": "Crate", "position": [0, 0.5, 0],
                     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})"}));
    t.run(4);
    ASSERT_TRUE(body("Crate").isSleeping());
    // A sleeping body is not moved by gravity, so unless the removal wakes it the crate would hang
    // at 0.5.
    t->destroy(*t->find("Ground"));
    t.run(1);
    EXPECT_LT(body("Crate").transform().position().y, -1.0f);
}

TEST_F(RigidbodyTest, ATeleportMovesTheBodyWithoutGivingItSpeed) {
    t.load(scene(
        {R"({"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]})"}));
    // One step at the old place first, so that the move is a jump of a body already simulated.
    t->tick(kStep);
    body("Car").transform().setPosition({100, 5, -3});
    t->tick(kStep);
    expectNear(body("Car").transform().position(), {100, 5, -3}, 1e-5f);
    // A speed worked out from the jump would be over 100 / 0.02 = 5000.
    EXPECT_EQ(body("Car").velocity(), Vec3{});
}

TEST_F(RigidbodyTest, ABodyThatStartsAsleepStaysPutUntilATouchOrAForceWakesIt) {
    const char* crate = R"({"name": "Crate", "position": [0, 0.5, 0],
        "components": [{"type": "Rigidbody", "startAsleep": true}, {"type": "BoxCollider"}]})";
    // A ball rolling in from the west without gravity: it reaches the crate after about a second.
    const char* ball = R"({"name": "Ball", "position": [-4, 0.5, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]})";
    struct Case {
        const char* what;
        std::function<void(TestEngine&)> wake;  // given after the first step
    };
    const Case cases[] = {
        {"touched by a moving body",
         [](TestEngine& e) {
             // The gap is 4 - 0.5 - 0.3 = 3.2, so at speed 4 the ball touches the crate after 0.8
             // s, well within the 2 s run.
             e->find("Ball")->get<Rigidbody>()->setVelocity({4, 0, 0});
         }},
        {"pushed by a force",
         [](TestEngine& e) {
             e->find("Crate")->get<Rigidbody>()->addForce({3, 0, 0}, ForceMode::VelocityChange);
         }},
        {"given a velocity",
         [](TestEngine& e) {
             e->find("Crate")->get<Rigidbody>()->setVelocity({3, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine e{md::test::registerContactScripts};
        e.load(scene({kGround, crate, ball}));
        Rigidbody& rb = *e->find("Crate")->get<Rigidbody>();
        e->tick(kStep);
        EXPECT_TRUE(rb.isSleeping()) << "asleep from the first step";
        // The ball has no velocity yet and the crate already touches the floor, so this also shows
        // that resting on static ground does not wake it.
        e.run(1);
        EXPECT_TRUE(rb.isSleeping()) << "nothing woke it";
        c.wake(e);
        e.run(2);
        EXPECT_GT(rb.transform().position().x, 0.3f) << "woken, it moved";
    }
}

TEST_F(RigidbodyTest, AForceGivenBeforeTheFirstStepIsNotLostToStartingAsleep) {
    t.load(scene({kGround, R"({"name": "Crate", "position": [0, 0.5, 0],
        "components": [{"type": "Rigidbody", "startAsleep": true}, {"type": "BoxCollider"}]})"}));
    // Given before any tick, when the body has not yet been put to sleep by a step. The push must
    // win over startAsleep: at speed 3, less one step of gravity, the crate rises by about 0.056.
    body("Crate").addForce({0, 3, 0}, ForceMode::VelocityChange);
    t->tick(kStep);
    EXPECT_FALSE(body("Crate").isSleeping());
    EXPECT_GT(body("Crate").transform().position().y, 0.5f);
}
