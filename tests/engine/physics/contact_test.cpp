// Contacts and queries: trigger and collision callbacks on both sides, the layer table (also when
// it or a layer changes mid-game), objects that go away mid-contact, ray and sphere casts.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/contact_log.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::ContactLog;
using TestEngine = md::test::EngineTestEngine;

namespace {

using Lines = std::vector<std::string>;

// The top face lies at y = 0: the centre is at -0.5 and half the height is 0.5. The ContactLog has
// no label, so its lines start with the object's name. Tests splice extra JSON into this text by
// searching for "position" and for the last "]}", so those parts must stay.
const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactLog"}]})";

// With a radius of 0.5 the ball rests on the ground at y = 0.5. The extra text lands between
// position and components and must start with a comma when it is not empty.
std::string ball(const std::string& extra = "", const char* position = "[0, 2, 0]") {
    return R"({"name": "Ball", "position": )" + std::string(position) + extra +
           R"(, "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}, {"type": "ContactLog"}]})";
}

std::string scene(const std::string& a, const std::string& b) { return R"({"objects": [)" + a + "," + b + "]}"; }

// Looks through the lines of all objects, not one label, for the marker that ContactLog writes in
// place of a normal entry.
bool calledWhileDestroyed() {
    for (auto& l : ContactLog::lines())
        if (l.find("CALLED WHILE DESTROYED") != std::string::npos) return true;
    return false;
}

class ContactTest : public ::testing::Test {
public:
    // The log is a static list that outlives any engine, so lines from an earlier test would
    // otherwise be counted here. Tests that loop over cases clear it again for each one.
    void SetUp() override { ContactLog::lines().clear(); }
    PhysicsWorld& world() { return *t->subsystem<PhysicsWorld>(); }
    float heightOf(const char* name) { return t->find(name)->transform().position().y; }
    TestEngine t{md::test::registerContactScripts};
};

}  // namespace

TEST_F(ContactTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    struct Case {
        const char* what;
        std::string zone;
        std::string mover;
        bool moveByTransform;
    };
    // In the third case both logs carry the label "Ball", on the body's object and on the child
    // with the collider, so of("Ball") gathers what either of them hears.
    const Case cases[] = {
        {"a body through a static trigger",
         R"({"name": "Zone", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
             {"type": "ContactLog"}]})",
         R"({"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.25},
             {"type": "ContactLog"}]})",
         false},
        {"a kinematic body's trigger over a static post",
         R"({"name": "Zone", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
             {"type": "ContactLog"}]})",
         R"({"name": "Ball", "components": [{"type": "Rigidbody", "isKinematic": true},
             {"type": "SphereCollider", "radius": 0.25, "isTrigger": true}, {"type": "ContactLog"}]})",
         true},
        {"a trigger on a body's child: the body's object hears it too",
         R"({"name": "Zone", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
             {"type": "ContactLog"}]})",
         R"({"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "ContactLog", "label": "Ball"}],
             "children": [{"name": "Sensor", "components": [{"type": "SphereCollider", "radius": 0.25},
             {"type": "ContactLog", "label": "Ball"}]}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        e.load(scene(c.zone, c.mover));
        GameObject& mover = *e->find("Ball");
        // Both ways of moving cover the same path: 5 m/s for 150 ticks of 0.02 s is 15 m, and so
        // is 150 times 0.1 m. The zone spans z = 4 to 6, so a mover of radius 0.25 overlaps it
        // from about 3.75 to 6.25.
        if (!c.moveByTransform) mover.get<Rigidbody>()->setVelocity({0, 0, 5});
        for (int i = 0; i < 150; ++i) {
            if (c.moveByTransform) mover.transform().setPosition(mover.transform().position() + Vec3{0, 0, 0.1f});
            e->tick(0.02f);
        }
        // The mover must be clear of the zone before a missing exit means anything; 7 lies beyond
        // the 6.25 where the overlap ends.
        ASSERT_GT(mover.transform().position().z, 7.0f);
        // The zone is told the object that holds the collider, not the body: "Sensor" in the third
        // case, "Ball" in the others. Comparing the whole list also proves there was no second
        // enter or exit.
        EXPECT_EQ(ContactLog::of("Zone"),
                  (Lines{"Zone triggerEnter obj=" +
                             std::string(e->find("Ball")->getInChildren<Collider>()->gameObject().name()),
                         "Zone triggerExit obj=" + e->find("Ball")->getInChildren<Collider>()->gameObject().name()}));
        const Lines ballHeard = ContactLog::of("Ball");
        // Each listener hears one enter and one exit, so a lone object gives 2 lines and a body
        // with its child gives 4.
        const size_t listeners = mover.children().empty() ? 1 : 2;
        ASSERT_EQ(ballHeard.size(), 2 * listeners);
        EXPECT_EQ(ballHeard.front(), "Ball triggerEnter obj=Zone");
        EXPECT_EQ(ballHeard.back(), "Ball triggerExit obj=Zone");
    }
}

TEST_F(ContactTest, CollisionEnterNamesTheRigidBodysObjectOnEverySide) {
    // The car's chassis and roof are children with colliders of their own: a compound body.
    t.load(
        scene(kGround,
              R"({"name": "Car", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "ContactLog"}],
        "children": [{"name": "Chassis", "components": [{"type": "BoxCollider", "size": [2, 0.5, 4]}, {"type": "ContactLog"}]},
                     {"name": "Roof", "position": [0, 1, -0.5], "components": [{"type": "BoxCollider", "size": [1.6, 0.2, 2]}]}]})"));
    // The chassis comes down on the ground while the roof, a metre higher, stays clear, so one
    // pair of colliders touches. In each line obj is the other body's object, or the collider's
    // own object where there is no body, which is why the ground sees obj=Car but col=Chassis.
    t.run(3);
    EXPECT_EQ(ContactLog::of("Ground"), (Lines{"Ground collisionEnter obj=Car col=Chassis rb=Car"}));
    EXPECT_EQ(ContactLog::of("Car"), (Lines{"Car collisionEnter obj=Ground col=Ground rb=none"}));
    EXPECT_EQ(ContactLog::of("Chassis"), (Lines{"Chassis collisionEnter obj=Ground col=Ground rb=none"}));

    // Lifting the car off the ground ends the contact once.
    t->find("Car")->transform().setPosition({0, 5, 0});
    // Falling from y = 5 for 0.1 s loses only about 5 cm, so the car cannot land again and add a
    // second enter.
    t.run(0.1);
    EXPECT_EQ(ContactLog::of("Ground").back(), "Ground collisionExit obj=Car col=Chassis rb=Car");
    EXPECT_EQ(ContactLog::of("Ground").size(), 2u);
}

TEST_F(ContactTest, TheLayerTableDecidesWhichLayersTouch) {
    struct Case {
        int ballLayer, groundLayer;
        std::pair<int, int> ignored;
        bool rests;
    };
    // The last two cases cover a pair that names the ball's layer but not the ground's, which
    // changes nothing, and a layer that ignores itself.
    const Case cases[] = {
        {0, 0, {8, 9}, true}, {8, 0, {8, 0}, false}, {8, 0, {0, 8}, false},  // the table is symmetric
        {8, 0, {8, 9}, true}, {8, 8, {8, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ball on " + std::to_string(c.ballLayer) + ", ground on " + std::to_string(c.groundLayer) +
                     ", ignoring " + std::to_string(c.ignored.first) + "/" + std::to_string(c.ignored.second));
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        // Set before the scene loads, so that the very first step already follows the table.
        e->subsystem<PhysicsWorld>()->setLayersCollide(c.ignored.first, c.ignored.second, false);
        std::string ground = kGround;
        // kGround names no layer, so one is inserted as a new key ahead of "position", with its
        // own trailing comma to keep the JSON valid.
        ground.insert(ground.find("\"position\""), "\"layer\": " + std::to_string(c.groundLayer) + ", ");
        e.load(scene(ground, ball(", \"layer\": " + std::to_string(c.ballLayer))));
        e.run(2);
        // A resting ball sits at y = 0.5. One that passes through has dropped from 2 for two
        // seconds and is far below the ground, so 0.4 separates the two clearly.
        EXPECT_EQ(e->find("Ball")->transform().position().y > 0.4f, c.rests);
        EXPECT_EQ(ContactLog::of("Ground").size(), c.rests ? 1u : 0u);
    }
}

TEST_F(ContactTest, ALayerChangeOrTableChangeTakesEffectAtTheNextStep) {
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so the fixture is handed
        // over as the argument.
        void (*change)(ContactTest&);
    };
    const Case cases[] = {
        {"the ball moves to a layer that ignores the ground", [](ContactTest& s) { s.t->find("Ball")->setLayer(9); }},
        {"the table stops the ground's layer touching the ball's",
         [](ContactTest& s) { s.world().setLayersCollide(0, 0, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactLog::lines().clear();
        t.load(scene(kGround, ball()));
        // Prepared for the first case, where the ball moves to layer 9. It has no effect while the
        // ball and the ground are both on layer 0.
        world().setLayersCollide(9, 0, false);
        t.run(2);
        // The ball has to be resting first, or the fall checked below could simply be the drop
        // from its starting height.
        ASSERT_GT(heightOf("Ball"), 0.4f);
        c.change(*this);
        t.run(1);
        // One second of free fall from 0.5 ends near -4.4. The ball was lying still, so this also
        // shows that the change reaches a body at rest.
        EXPECT_LT(heightOf("Ball"), -1.0f) << "fell through";
        // The cases share the fixture's world, so the pair is switched back on before the next
        // scene loads.
        world().setLayersCollide(0, 0, true);
    }
}

TEST_F(ContactTest, AnObjectThatGoesMidContactEndsItsContactsSilently) {
    struct Case {
        const char* what;
        void (*remove)(Engine&);
    };
    const Case cases[] = {
        {"destroyed", [](Engine& e) { e.destroy(*e.find("Ball")); }},
        {"deactivated", [](Engine& e) { e.find("Ball")->setActive(false); }},
        {"its collider disabled", [](Engine& e) { e.find("Ball")->get<Collider>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        // At y = 0.5 the ball starts exactly touching the ground, so the contact begins without a
        // drop.
        e.load(scene(kGround, ball("", "[0, 0.5, 0]")));
        e.run(1);
        ASSERT_EQ(ContactLog::of("Ground").size(), 1u);
        // With the enter lines gone, any exit sent to either side would be the only content of the
        // log, and the comparison with an empty list would catch it.
        ContactLog::lines().clear();
        c.remove(e.engine());
        e.run(1);
        EXPECT_EQ(ContactLog::lines(), Lines{});
    }
}

TEST_F(ContactTest, ADeactivatedBodyComesBackIntoItsContacts) {
    t.load(scene(kGround, ball("", "[0, 0.5, 0]")));
    t.run(1);
    // The reference is kept because find() passes over inactive objects, as the null check in the
    // next test relies on. Deactivating does not destroy the object, so the reference stays usable
    // for switching it back on.
    GameObject& b = *t->find("Ball");
    b.setActive(false);
    t.run(0.5);
    // Drops the first enter, so the lines compared below can only come from the return.
    ContactLog::lines().clear();
    b.setActive(true);
    t.run(0.5);
    EXPECT_EQ(ContactLog::of("Ground"), (Lines{"Ground collisionEnter obj=Ball col=Ball rb=Ball"}));
    EXPECT_EQ(ContactLog::of("Ball"), (Lines{"Ball collisionEnter obj=Ground col=Ground rb=none"}));
}

TEST_F(ContactTest, RemovingTheOtherSideFromInsideACallbackStopsItsCallbacks) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivated in the callback" : "destroyed in the callback");
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        std::string ground = kGround;
        // The last "]}" closes the component list. An earlier one closes the collider's size,
        // which is why the search runs from the end.
        ground.insert(ground.rfind("]}"), std::string(R"(, {"type": "RemoveOnContact", "deactivate": )") +
                                              (deactivate ? "true" : "false") + "}");
        // Whichever side is called first, the ball hears at most that one enter.
        e.load(R"({"objects": [)" + ground + "," + ball("", "[0, 0.6, 0]") + "]}");
        e.run(1);
        EXPECT_FALSE(calledWhileDestroyed());
        // If the ball is called first it logs its enter before the ground removes it; if the
        // ground is called first it logs nothing.
        EXPECT_LE(ContactLog::of("Ball").size(), 1u);
        // The null result covers both rounds, since find() returns neither a destroyed object nor
        // an inactive one.
        EXPECT_EQ(e->find("Ball"), nullptr);
    }
}

TEST_F(ContactTest, RayAndSphereCastsSeeOnlyTheLayersAsked) {
    // Along +Z from the origin: a trigger at 2, a kinematic crate whose child is on layer 9 at 3,
    // a wall on layer 8 at 5 and one on layer 0 at 10, each 2 m wide and 0.2 m thick.
    t.load(R"({"objects": [
        {"name": "Trigger", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true}]},
        {"name": "Crate", "position": [0, 0, 3], "layer": 9, "components": [{"type": "Rigidbody", "isKinematic": true}],
         "children": [{"name": "Lid", "layer": 9, "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]}]},
        {"name": "Near", "position": [0, 0, 5], "layer": 8, "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]},
        {"name": "Far", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]}]})");
    t->tick(0.02f);
    struct Case {
        std::vector<int> layers;  // empty: every layer
        QueryTriggers triggers;
        const char* hit;  // nullptr: nothing
        float distance;
        const char* body;
    };
    // The distance is to the near face, 0.1 m before the centre, so the lid at 3 is met at 2.9.
    // Asking for layers 0 and 8 skips the lid on layer 9 and stops at Near before reaching Far.
    // The same mask {0} gives Far or Trigger depending only on whether triggers count.
    const Case cases[] = {
        {{}, QueryTriggers::Ignore, "Lid", 2.9f, "Crate"},  {{0, 8}, QueryTriggers::Ignore, "Near", 4.9f, nullptr},
        {{0}, QueryTriggers::Ignore, "Far", 9.9f, nullptr}, {{0}, QueryTriggers::Collide, "Trigger", 1.9f, nullptr},
        {{4}, QueryTriggers::Collide, nullptr, 0, nullptr},
    };
    for (bool sphere : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sphere ? "sphere" : "ray") + " expecting " + (c.hit ? c.hit : "nothing"));
            LayerMask mask = LayerMask::everything();
            if (!c.layers.empty()) {
                mask = LayerMask::nothing();
                for (int l : c.layers) mask.add(l);
            }
            RaycastHit hit;
            // The sphere passes beside the walls, close enough to graze their edges; the ray
            // along the same line would miss them.
            const bool found = sphere ? world().spherecast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, 50, hit, mask, c.triggers)
                                      : world().raycast({0, 0, 0}, {0, 0, 2}, 50, hit, mask, c.triggers);
            ASSERT_EQ(found, c.hit != nullptr);
            if (!found) continue;
            EXPECT_EQ(hit.gameObject()->name(), c.hit);
            // No body is written as an empty string on both sides, so walls without a Rigidbody
            // compare equal.
            EXPECT_EQ(hit.rigidbody ? hit.rigidbody->gameObject().name() : std::string(), c.body ? c.body : "");
            if (sphere) {
                // The boxes end at x = 1. The sphere's centre runs along x = 1.3 and its radius of
                // 0.5 reaches in to 0.8, so the first touch is on the edge.
                EXPECT_NEAR(hit.point.x, 1.0f, 0.05f) << "touched at the wall's edge";
                // The centre passes 0.3 m beside the edge, so the sphere touches while still about
                // 0.4 m short of the face (the root of 0.25 - 0.09). For the lid that is about 2.5
                // rather than 2.9.
                EXPECT_LT(hit.distance, c.distance);
            } else {
                // The ray's direction has length 2, yet the distance is expected in metres: 2.9
                // for the lid, not 1.45. Callers need not normalise the direction.
                EXPECT_NEAR(hit.distance, c.distance, 0.01f);
                EXPECT_NEAR(hit.point.z, c.distance, 0.01f);
                EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
            }
        }
    }
    RaycastHit hit;
    EXPECT_FALSE(world().raycast({1.3f, 0, 0}, {0, 0, 1}, 50, hit)) << "the ray beside the walls misses";
    // The nearest solid face is at 2.9, beyond the reach of 2.5. The trigger at 1.9 is within
    // reach, so this also shows that a cast without a trigger argument passes over triggers.
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 2.5f, hit)) << "out of reach";
}

TEST_F(ContactTest, ARayMeetsTheTopOfAVeryLargeBoxExactly) {
    // Wheels stand on rays like these; on a road-sized ground a few centimetres of error make the
    // suspension jitter and the wheels lose the ground at rest.
    for (float size : {20.0f, 400.0f, 1000.0f}) {
        t.load(
            R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [)" +
            std::to_string(size) + ", 1, " + std::to_string(size) + R"(]}]}]})");
        t.frames(1);
        // The points are the centre, one a little off it and one 60 % of the way to the edge, such
        // as 300 on a half width of 500. Each ray starts 1 m above the top face, so the exact
        // answer is 1 for all sizes.
        for (float x : {0.0f, 3.7f, size * 0.3f}) {
            RaycastHit hit;
            ASSERT_TRUE(world().raycast({x, 1, -x}, {0, -1, 0}, 2, hit)) << size << " at " << x;
            EXPECT_NEAR(hit.distance, 1, 2e-3f) << size << " at " << x;
        }
    }
}

namespace {

// Keeps the relative velocity of the first collision enter it hears.
struct ImpactProbe : Behaviour {
    // Held statically so the test can read it without reaching the component. It outlives the
    // engine, so each case resets it before loading.
    static Vec3& heard() {
        static Vec3 v;
        return v;
    }
    void onCollisionEnter(const Collision& c) override { heard() = c.relativeVelocity; }
};

}  // namespace

TEST(ContactImpactTest, CollisionEnterReportsTheSpeedTheSidesMetAtNotWhatTheSolverLeft) {
    struct Case {
        const char* what;
        const char* mover;  // moves along +z towards a wall at z = 5
        float speed;
    };
    const Case cases[] = {
        {"a box into a static wall", R"({"type": "BoxCollider"})", 21},
        {"a slow sphere", R"({"type": "SphereCollider", "radius": 0.5})", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t([](Registry& r) { r.add<ImpactProbe>("ImpactProbe"); });
        ImpactProbe::heard() = {};
        t.load(std::string(R"({"objects": [
            {"name": "Wall", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
            {"name": "Mover", "components": [{"type": "Rigidbody", "useGravity": false}, )") +
               c.mover + R"(, {"type": "ImpactProbe"}]}]})");
        t->find("Mover")->get<Rigidbody>()->setVelocity({0, 0, c.speed});
        // The sphere needs about 1.7 s to cover the 5 m to the wall's face at 3 m/s, so 2.5 s
        // leaves time for the contact. The box at 21 m/s advances 0.42 m per step.
        t.run(2.5, 0.02f);
        // The allowance is 5 % of the speed, so 1.05 m/s for the box and 0.15 for the sphere. The
        // value is positive along the mover's own direction of travel.
        EXPECT_NEAR(ImpactProbe::heard().z, c.speed, 0.05f * c.speed);
        // Read after the contact, the body's own velocity has dropped, so a callback that reported
        // this value would fail the check above.
        EXPECT_LT(t->find("Mover")->get<Rigidbody>()->velocity().z, 1.0f) << "the wall stopped it";
    }
}
