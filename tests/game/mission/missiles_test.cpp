// Missiles, their blasts and pushes, the exploding truck, the item reporter and the blinking
// lights, in small levels built on the shipped HUD and Missile templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/graphics/mesh_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "game/mission/item_on_dead.h"
#include "game/mission/missile.h"
#include "game/mission/missile_launcher.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

// Notes what the scene's events tell it, so a test can read which events fired and in what order.
class EventNotes : public Behaviour {
public:
    // Grows in the order of the calls, which lets a test compare the order of events as well as
    // their presence.
    std::vector<std::string> heard;
    void Note(std::string what) { heard.push_back(std::move(what)); }
    // Makes Note callable by name, which is how the event lists in the scene's JSON reach it.
    static void reflect(Reflector<EventNotes>& r) { r.op<&EventNotes::Note>("Note"); }
};

// Passed to the TestEngine constructor, so that the type is known before a level that names it is
// loaded.
void registerNotes(Registry& r) { r.add<EventNotes>("EventNotes"); }

std::string note(const std::string& what) {
    // An event list with a single call, aimed at the Notes object that level() puts in each scene.
    // `what` is pasted into JSON unescaped, so it must not contain quotes or backslashes.
    return R"([{"target": "Notes", "type": "EventNotes", "op": "Note", "arg": ")" + what + R"("}])";
}

// A level whose missiles leave from a launch point 1 m up at the origin, flying along +z (the car
// stands aside, pitched 5 degrees down so that the missiles leave level).
std::string level(const std::string& objects, int levelEnemies = 3) {
    // `objects` follows the Level object directly, so it is empty or begins with a comma.
    // `levelEnemies` is the item count that the score is compared with and shown against.
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Notes", "components": [{"type": "EventNotes"}]},
      {"name": "Car", "position": [30, 0, 0], "euler": [5, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
      {"name": "LaunchPoint", "position": [0, 1, 0]},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car", "_go_missile": "Missile",
        "_go_Rocket1": "LaunchPoint", "levelEnemies": )" +
           std::to_string(levelEnemies) + "}]}" + objects + "]}";
}

// A block standing across the missiles' path at z, 2 m thick.
std::string block(const std::string& name, float z, const std::string& extra = "") {
    // The block is centred on the missiles' height and its near face stands 1 m before z: a block
    // at 8 is met at 7. `extra` adds components and must begin with a comma.
    return R"(, {"name": ")" + name + R"(", "position": [0, 1, )" + std::to_string(z) +
           R"(], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [4, 4, 2]})" +
           extra + "]}";
}

// A top-level object by name, shown or not.
GameObject& topLevel(test::TestEngine& t, const std::string& name) { return t.object(name); }

class MissionTest : public ::testing::Test {
protected:
    MissionTest() : t(registerNotes, MD_SOURCE_CONTENT) {}

    // Runs the level's first frame. A test that needs the state before that frame has to load the
    // level itself.
    void start(const std::string& objects, int levelEnemies = 3) {
        t.load(level(objects, levelEnemies), "Level-4", 4);
        t.frames(1);
    }
    GameManager& gm() { return *GameManager::GM; }
    GameObject& object(const std::string& name) {
        // Throws instead of returning null, so a missing object ends the test with its name in the
        // message.
        GameObject* o = t->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Every top-level object of that name, shown or not.
    std::vector<GameObject*> all(const std::string& name) {
        // Goes through the roots because missiles share one name and a lookup by name gives a
        // single object.
        std::vector<GameObject*> out;
        for (auto& o : t->roots())
            if (o->name() == name) out.push_back(o.get());
        return out;
    }
    // Assumes that no other missile is in the scene, as the clone is looked up by name. No frame
    // runs in between, so the missile is still at its launch point. The reference is of no use
    // once the missile is destroyed, which is why tests that wait for that keep a Handle.
    GameObject& fire() {
        gm().CreateMessile();
        return object("Missile(Clone)");
    }
    const std::vector<std::string>& notes() { return object("Notes").get<EventNotes>()->heard; }

    test::TestEngine t;
};

// A blast leaves the object in the scene for about 2 s, so it is recognised by its effects: the
// collider is off, the body is held still and the rocket's mesh is hidden. All three must hold.
bool blasted(GameObject& missile) {
    return !missile.get<BoxCollider>()->enabled() && missile.get<Rigidbody>()->isKinematic() &&
           !missile.findChild("rocket (1)")->get<MeshRenderer>()->enabled();
}

}  // namespace

// ---- the launcher ----------------------------------------------------------------------------

TEST_F(MissionTest, TheLauncherFiresEveryFourToSixWholeSecondsUntilItIsSwitchedOff) {
    start(R"(, {"name": "Launcher", "components": [{"type": "MMBombInitializer", "_uicontroller": "HUD"}]},
        {"name": "Informer", "components": [{"type": "MissilePlaceInformer", "_go_Rocket_1": "LaunchPoint"}]})");
    // Nothing stands in the missiles' way here, so none blasts and is removed. The number of
    // clones can therefore serve as the number of launches.
    auto& launcher = *object("Launcher").get<game::MMBombInitializer>();
    std::set<int> delays;
    double last = 0;
    size_t launched = 0;
    const float dt = 0.01f;
    for (double now = dt; now < 60; now += dt) {
        // Read before the frame, because the frame that launches a missile may also draw the wait
        // for the next one.
        float drawn = launcher._f_waitForLaunchNewBomb;
        t.frames(1, dt);
        if (all("Missile(Clone)").size() == launched) continue;
        ++launched;
        // The first wait began within the level's first frame.
        EXPECT_NEAR(now - last, drawn, launched == 1 ? 0.03 : 0.015) << "launch " << launched;
        delays.insert(static_cast<int>(drawn));
        last = now;
    }
    // Whole seconds from 4 to 6, each drawn at least once within the minute.
    EXPECT_EQ(delays, (std::set<int>{4, 5, 6}));
    // Ten waits of 6 s would fill the whole minute, but with a 4 and a 5 among them ten take at
    // most 57 s.
    EXPECT_GE(launched, 10u);

    // Each run of 7 s is longer than the longest wait, so a launcher still at work would have
    // fired. Switching it on again does not bring the launches back, unlike the lasers and the
    // flashing light below.
    object("Launcher").setActive(false);
    t.run(7);
    topLevel(t, "Launcher").setActive(true);
    t.run(7);
    EXPECT_EQ(all("Missile(Clone)").size(), launched);
}

TEST_F(MissionTest, TheLaunchPointIsHandedToTheLevelManagerAtTheFirstFrame) {
    // Loaded without start(), which would run the first frame and so hide the value that the scene
    // gave the level manager.
    t.load(level(R"(, {"name": "Tower", "position": [5, 8, -2]},
        {"name": "Informer", "components": [{"type": "MissilePlaceInformer", "_go_Rocket_1": "Tower"}]})"),
           "Level-4", 4);
    EXPECT_EQ(GameManager::GM->_go_Rocket1.get(), t->find("LaunchPoint"));
    t.frames(1);
    EXPECT_EQ(gm()._go_Rocket1.get(), &object("Tower"));
    // Exact equality is possible because the missile has not moved yet. It shows that the new
    // launch point is used, not merely stored.
    EXPECT_EQ(fire().transform().position(), (Vec3{5, 8, -2}));
}

// ---- the missile -----------------------------------------------------------------------------

TEST_F(MissionTest, AMissileLeavesItsLaunchSmokeBehindAndKeepsItsBlastReady) {
    start("");
    // The smoke and the blast are created along with the missile and both start hidden, so they
    // can be examined before a frame has run.
    GameObject& missile = fire();
    EXPECT_EQ(missile.tag(), "Missile");
    auto& script = *missile.get<game::Missile>();
    EXPECT_EQ(script._rb.get(), missile.get<Rigidbody>());
    ASSERT_TRUE(script._launchingPArticle && script._BlastPArticle);
    EXPECT_EQ(script._launchingPArticle->name(), "MissileLaunch(Clone)");
    EXPECT_EQ(script._BlastPArticle->name(), "MissileBlast(Clone)");
    // Having no parent is what leaves the smoke at the launch point while the missile flies off,
    // as the position check below confirms.
    EXPECT_EQ(script._launchingPArticle->parent(), nullptr);
    EXPECT_FALSE(script._launchingPArticle->activeSelf()) << "shown at the missile's first frame";
    t.frames(1);
    EXPECT_TRUE(script._launchingPArticle->activeSelf());
    EXPECT_FALSE(script._BlastPArticle->activeSelf());
    t.run(0.5);
    EXPECT_GT(missile.transform().position().z, 10);
    EXPECT_EQ(script._launchingPArticle->transform().position(), (Vec3{0, 1, 0}));
    EXPECT_GT(script._launchingPArticle->get<ParticleSystem>()->particleCount(), 0);
}

TEST_F(MissionTest, WhatAMissileHitsDecidesWhetherItBlastsAndWhetherThatObjectIsMovedToLayerThirteen) {
    struct Case {
        const char* name;
        bool blasts;
        int layerAfter;
    };
    // The jeep is let through on its exact name, so without "(Clone)" it is a target like any
    // other. Layer 13 needs "Object029_Part_" in the name: a prefix before it does no harm, but
    // without the last underscore the layer stays 0.
    const Case cases[] = {
        {"Wall", true, 0},
        {"ArmyJeep(Clone)", false, 0},
        {"ArmyJeep", true, 0},
        {"Object029_Part_3", true, 13},
        {"Crate_Object029_Part_12", true, 13},
        {"Object029_Part", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts with an empty log, so the counts below belong to this
        // missile alone.
        test::TestEngine e(registerNotes, MD_SOURCE_CONTENT);
        e.load(level(block(c.name, 8)), "Level-4", 4);
        e.frames(1);
        GameManager::GM->CreateMessile();
        GameObject& missile = *e->find("Missile(Clone)");
        // Turns false when the object is destroyed, so it can be tested after the missile is gone.
        Handle<GameObject> kept = &missile;
        e.run(0.4);
        ASSERT_TRUE(kept);
        EXPECT_EQ(blasted(missile), c.blasts);
        // A blast logs two lines, "collided" and the name of what was hit. A missile that passes
        // through logs neither.
        EXPECT_EQ(e.log().count("collided"), c.blasts ? 1 : 0);
        EXPECT_EQ(e.log().count(c.name), c.blasts ? 1 : 0);
        EXPECT_EQ(e->find(c.name)->layer(), c.layerAfter);
        // A blast happened at some time in the 0.4 s before this run, so more than 2 s have passed
        // since and the missile is removed. One that went through the jeep still exists.
        e.run(2.1);
        EXPECT_EQ(static_cast<bool>(kept), !c.blasts);
    }
}

TEST_F(MissionTest, AMissileFliesOnPastAnArmyJeepAndBlastsAtItsNextContact) {
    // The jeep fills z from 5 to 7 and the bunker from 19 to 21. The jeep's extra component logs
    // what touches it, which proves that the missile met the jeep and did not miss it.
    start(block("ArmyJeep(Clone)", 6, R"(, {"type": "OtherColliderGameobjectName"})") + block("Bunker", 20));
    GameObject& missile = fire();
    Handle<GameObject> kept = &missile;
    t.run(0.3);
    EXPECT_GE(t.log().count("Trigger : Missile(Clone)"), 1) << "the jeep was touched";
    EXPECT_FALSE(blasted(missile));

    // Sent on towards the bunker, clear of the jeep.
    missile.transform().setPosition({0, 1, 12});
    // Position and speed are both set again, so the second leg does not depend on what the contact
    // with the jeep did to the flight.
    missile.get<Rigidbody>()->setVelocity({0, 0, 30});
    // Stops on the frame of the blast, so the times below are counted from it. The limit of 60
    // frames keeps a missile that does not blast from looping on.
    for (int i = 0; i < 60 && !blasted(missile); ++i) t.frames(1);
    ASSERT_TRUE(blasted(missile));
    std::vector<std::string> lines = t.log().messages();
    auto at = std::find(lines.begin(), lines.end(), "collided");
    ASSERT_NE(at, lines.end());
    // The name is read from the line after "collided", so that line has to exist before it is
    // used.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), "Bunker");
    EXPECT_EQ(t.log().count("collided"), 1);

    // The blast shows where the missile ended, and outlives it; the missile stands still.
    auto& script = *missile.get<game::Missile>();
    Handle<GameObject> blast = script._BlastPArticle;
    Handle<GameObject> smoke = script._launchingPArticle;
    Vec3 end = missile.transform().position();
    // The bunker's near face is at z = 19, and the tolerance allows for the missile's own length
    // and for the distance it covers in a frame.
    EXPECT_NEAR(end.z, 18.5, 0.8);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform().position(), end);
    EXPECT_GT(blast->get<ParticleSystem>()->particleCount(), 0);
    // The missile is still there after 2.05 s and gone at 2.15 s. The position check shows that it
    // did not drift in the meantime.
    t.run(2.05);
    ASSERT_TRUE(kept);
    EXPECT_EQ(missile.transform().position(), end);
    t.run(0.1);
    EXPECT_FALSE(kept);
    // Neither effect is a child of the missile, so destroying it does not cut them short.
    EXPECT_TRUE(blast && smoke);
}

// ---- pushes ----------------------------------------------------------------------------------

TEST_F(MissionTest, AVehicleHitByAMissileIsThrownUpAndAnythingElseLeavesItAlone) {
    // Neither body has gravity, so an upward speed of the jeep can come from a push alone. The
    // crate is there as a hit by something other than a missile.
    std::string target = R"(, {"name": "Jeep", "tag": "Player", "position": [0, 1, 6],
        "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]},
                       {"type": "GetHitMissile", "_f_explosionForce": 30}]},
      {"name": "Crate", "tag": "Fire", "position": [20, 1, 6],
        "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]})";
    start(target);
    GameObject& jeep = object("Jeep");
    GameObject& crate = object("Crate");
    crate.get<Rigidbody>()->setVelocity({-20, 0, 0});
    // At 20 m/s the crate covers 20 m in this second, enough to run into the jeep.
    t.run(1);
    EXPECT_NEAR(jeep.get<Rigidbody>()->velocity().y, 0, 0.01) << "the crate only knocked it sideways";
    EXPECT_EQ(t.log().count("missile agaya"), 0);

    // The crate has moved the jeep, so it is put back into the missile's path at rest. The crate
    // is switched off to keep it from touching the jeep again.
    jeep.transform().setPosition({0, 1, 6});
    jeep.get<Rigidbody>()->setVelocity({});
    crate.setActive(false);
    t.frames(2);
    fire();
    t.run(0.3);
    EXPECT_EQ(t.log().count("missile agaya"), 1);
    // An impulse of 30 on 2 kg, at the body itself: 15 m/s straight up.
    EXPECT_NEAR(jeep.get<Rigidbody>()->velocity().y, 15, 0.5);
}

TEST_F(MissionTest, ExplosionBlastPushesOnEveryFrameTheAKeyIsHeld) {
    start(R"(, {"name": "Dummy", "position": [0, 0, 40],
        "components": [{"type": "Rigidbody", "mass": 4, "useGravity": false}, {"type": "ExplosionBlast"}]})");
    // With gravity off nothing slows the body, so its speed is the sum of the pushes it was given.
    Rigidbody& body = *object("Dummy").get<Rigidbody>();
    t.frames(3);
    EXPECT_EQ(body.velocity(), Vec3{});
    // The key goes down before four frames and up after them, which gives four pushes and four log
    // lines. The idle frames on either side show that no push comes without the key.
    t->input().queueKey(Key::A, true);
    t.frames(4);
    t->input().queueKey(Key::A, false);
    t.frames(3);
    EXPECT_EQ(t.log().count("missile agaya"), 4);
    // The defaults: 10 at the centre, lifting: 2.5 m/s a frame for 4 kg.
    EXPECT_NEAR(body.velocity().y, 10, 1e-3);
    EXPECT_NEAR(body.velocity().x, 0, 1e-3);
}

// ---- the exploding truck ---------------------------------------------------------------------

TEST_F(MissionTest, TheTruckBlowsUpOnCueThenBurnsThenSwitchesTheLevelsObjects) {
    // The 30 degree roll separates the truck's own up axis from the world's: of the 7 m/s, 3.5 go
    // sideways and about 6.06 upwards. "Both" is in the two lists, so its final state tells which
    // list is handled last.
    start(R"(, {"name": "Truck", "position": [0, 0, 60], "euler": [0, 0, 30],
        "components": [{"type": "Rigidbody", "mass": 4000, "isKinematic": true, "useGravity": false},
          {"type": "TruckExplode", "TimeToWait": 1, "ExplosionObj": "Boom", "Fire": "Flames",
           "ObjectsToActivate": ["Wreck", "Both"], "ObjectsToDeactivate": ["Road", "Both"]}]},
      {"name": "Boom", "active": false}, {"name": "Flames", "active": false}, {"name": "Wreck", "active": false},
      {"name": "Both", "active": false}, {"name": "Road"},
      {"name": "QuietBoom", "active": false}, {"name": "QuietFire", "active": false},
      {"name": "Quiet", "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "TruckExplode", "TimeToWait": 0.5, "ExplosionObj": "QuietBoom", "Fire": "QuietFire"}]})");
    auto shown = [&](const char* name) { return topLevel(t, name).activeSelf(); };
    GameObject& truck = object("Truck");
    Rigidbody& body = *truck.get<Rigidbody>();
    // Taken before the explosion, because the truck starts to turn with it and its up axis then
    // changes.
    Vec3 up = truck.transform().up();
    t.run(0.95);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(shown("Boom"));

    // Three short frames carry the clock from 0.95 s past the 1 s wait. They end soon after the
    // explosion, so gravity and the spin have had little time to alter the speeds checked below.
    t.frames(1, 0.02f);
    t.frames(1, 0.02f);
    t.frames(1, 0.02f);
    ASSERT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());
    EXPECT_TRUE(shown("Boom"));
    EXPECT_FALSE(shown("Flames"));
    // 7 m/s along its own up axis whatever its mass, gravity pulling since.
    Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, up.x * 7, 0.01);
    EXPECT_NEAR(v.y, up.y * 7, 0.5);
    Vec3 w = body.angularVelocity();
    EXPECT_NEAR(w.x, 7, 0.3);
    EXPECT_NEAR(w.z, 7, 0.3);

    // From here the times count from the explosion. The flames come at 2 s, between 1.9 and 2.1,
    // and the switching of objects at 5 s, between 4.9 and 5.1.
    t.run(1.9);
    EXPECT_FALSE(shown("Flames"));
    t.run(0.2);
    EXPECT_TRUE(shown("Flames"));
    t.run(2.8);
    EXPECT_FALSE(shown("Wreck"));
    EXPECT_TRUE(shown("Road"));
    t.run(0.2);
    EXPECT_TRUE(shown("Wreck"));
    EXPECT_FALSE(shown("Road"));
    EXPECT_FALSE(shown("Both")) << "switched on, then off";
    // This truck gives neither list and a shorter wait, so both its lists are empty.
    EXPECT_FALSE(object("Quiet").get<Rigidbody>()->isKinematic())
        << "a truck with empty lists to switch still blows up";
}

// ---- the item reporter -----------------------------------------------------------------------

TEST_F(MissionTest, AnItemReportsItselfAndTheLevelsCountsOnTheScoreAfterIt) {
    struct Case {
        const char* what;
        bool increamentScore;
        int itemsNum;
        int scoreBefore;
        int scoreAfter;
        std::vector<std::string> heard;
    };
    // The level has 3 items.
    const Case cases[] = {
        {"an item that scores", true, 2, 0, 1, {"this"}},
        {"the item that reaches Items_Num", true, 2, 1, 2, {"items", "this"}},
        {"the last item", true, 2, 2, 3, {"all", "this"}},
        {"the last item, also Items_Num", true, 3, 2, 3, {"all", "items", "this"}},
        {"no score, but all items are done already", false, 2, 3, 3, {"all", "this"}},
        {"no score, Items_Num reached already", false, 2, 2, 2, {"items", "this"}},
        {"beyond the level's items", true, 3, 3, 4, {"this"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine e(registerNotes, MD_SOURCE_CONTENT);
        e.load(level(R"(, {"name": "Item", "components": [{"type": "ItemOnDead", "increamentScore": )" +
                     std::string(c.increamentScore ? "true" : "false") + R"(, "Items_Num": )" +
                     std::to_string(c.itemsNum) + R"(, "ThisItem": )" + note("this") + R"(, "AllItem": )" +
                     note("all") + R"(, "NoOfItems": )" + note("items") + "}]}"),
               "Level-4", 4);
        e.frames(1);
        // Set directly, so that a late stage of the level can be tested without finishing other
        // items first.
        GameManager::GM->enemiesDefeated = c.scoreBefore;
        e->find("Item")->get<game::ItemOnDead>()->ItemDone();
        EXPECT_EQ(GameManager::GM->enemiesDefeated, c.scoreAfter);
        // Compares the whole list, so a missing event, an extra one and a wrong order each fail.
        EXPECT_EQ(e->find("Notes")->get<EventNotes>()->heard, c.heard);
        if (c.increamentScore) {
            // No frame has run since ItemDone(), so the text must be written by the call itself:
            // an item that takes the score from 2 to 3 shows "3 / 3".
            EXPECT_EQ(game::UIController::UC->Txt_Score->text, std::to_string(c.scoreAfter) + " / 3");
        }
    }
}

// ---- blinking lights -------------------------------------------------------------------------

namespace {

// The moments (seconds from the start) at which an object was switched on or off, sampled every
// `dt` for `seconds`.
struct Switches {
    // Entry i of `at` is the time of a change and entry i of `to` the state after it, so both
    // lists keep the same length.
    std::vector<double> at;
    std::vector<bool> to;
};

// Times count from this call, not from the load. A state is seen once a frame, so a change may be
// noted up to `dt` late, and one that is undone within the same frame is missed.
Switches watch(test::TestEngine& t, const std::function<bool()>& shown, double seconds, float dt = 0.005f) {
    Switches s;
    bool was = shown();
    // Rounded, because a quotient such as 0.35 / 0.005 may come out just below 70 and the cast
    // would then drop a frame.
    auto frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 1; i <= frames; ++i) {
        t.frames(1, dt);
        bool now = shown();
        if (now == was) continue;
        s.at.push_back(i * static_cast<double>(dt));
        s.to.push_back(now);
        was = now;
    }
    return s;
}

}  // namespace

TEST_F(MissionTest, TheLaserFlickersThenPausesThenBurnsAndStartsOverWithAFreshCount) {
    std::set<int> counts;
    // The longest run takes 7 x 0.3 + 0.15 s of flickering, a pause of 7 s and a steady beam of 9
    // s, 18.25 s in all. Two of them and the next first flicker still fit into the 40 s watched.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        test::TestEngine e(registerNotes, MD_SOURCE_CONTENT);
        e->random().setSeed(seed);
        e.load(
            level(R"(, {"name": "Beam"}, {"name": "Emitter", "components": [{"type": "Lasers", "_Laser": "Beam"}]})"),
            "Level-4", 4);
        GameObject& beam = *e->find("Beam");
        Switches s = watch(
            e, [&] { return beam.activeSelf(); }, 40);
        // Off, on, off, on ... : `blinks` flickers, the long pause, the steady beam, and again.
        size_t i = 0;
        double start = 0;
        for (int round = 0; round < 2; ++round) {
            int blinks = 0;
            // A flicker's dark phase lasts 0.15 s and the long pause at least 4 s, so a limit of
            // 0.2 s tells them apart. Entry i is a switch-off and i + 1 the switch-on after it.
            while (i + 2 < s.at.size() && s.at[i + 1] - s.at[i] < 0.2) {
                // Flicker k goes dark k x 0.3 + 0.15 s into the run: 0.15, 0.45, 0.75 and so on.
                EXPECT_NEAR(s.at[i] - start, blinks * 0.3 + 0.15, 0.02);
                EXPECT_FALSE(s.to[i]);
                EXPECT_NEAR(s.at[i + 1] - s.at[i], 0.15, 0.011);
                ++blinks;
                i += 2;
            }
            counts.insert(blinks);
            EXPECT_GE(blinks, 5);
            EXPECT_LE(blinks, 7);
            // Three entries are read next: the start of the pause, its end, and the first flicker
            // of the next run, which is what ends the steady beam.
            ASSERT_LT(i + 2, s.at.size());
            // The long pause starts blinks x 0.3 + 0.15 s after the routine started.
            EXPECT_NEAR(s.at[i] - start, blinks * 0.3 + 0.15, 0.02);
            double pause = s.at[i + 1] - s.at[i];
            double steady = s.at[i + 2] - s.at[i + 1] - 0.15;  // up to the next run's first flicker
            EXPECT_NEAR(pause, std::round(pause), 0.011);
            EXPECT_GE(std::round(pause), 4);
            EXPECT_LE(std::round(pause), 7);
            EXPECT_NEAR(steady, std::round(steady), 0.015);
            EXPECT_GE(std::round(steady), 8);
            EXPECT_LE(std::round(steady), 9);
            // The next run begins when the steady beam's time is up, 0.15 s before its first
            // visible change. The rounded value keeps sampling errors out of the second round.
            start = s.at[i + 1] + std::round(steady);
            // Steps over the pause and the switch-on after it, to the first dark phase of the next
            // run.
            i += 2;
        }
    }
    // The counts come from 24 runs, two for each seed, and the three possible values must all
    // occur.
    EXPECT_EQ(counts, (std::set<int>{5, 6, 7}));
}

TEST_F(MissionTest, SwitchingTheLaserOffStopsItAndSwitchingItOnStartsFromTheFirstFlicker) {
    start(R"(, {"name": "Beam"}, {"name": "Emitter", "components": [{"type": "Lasers", "_Laser": "Beam"}]})");
    GameObject& beam = object("Beam");
    GameObject& emitter = object("Emitter");
    // Stops between the first switch-off at 0.15 s and the switch-on at 0.30 s. The beam is then
    // lit by hand, so a routine still running during the 30 s would give itself away by turning it
    // dark.
    t.run(0.2);
    emitter.setActive(false);
    beam.setActive(true);
    t.run(30);
    EXPECT_TRUE(beam.activeSelf());
    emitter.setActive(true);
    // The window holds the changes at 0.15 and 0.30 s and closes before the next one at 0.45 s. A
    // routine that went on from where it had stopped would show other times.
    Switches s = watch(
        t, [&] { return beam.activeSelf(); }, 0.35);
    ASSERT_EQ(s.at.size(), 2u);
    EXPECT_NEAR(s.at[0], 0.15, 0.011);
    EXPECT_NEAR(s.at[1], 0.30, 0.011);
}

TEST_F(MissionTest, TheFlashingLightFlipsTenTimesAndEndsOffAfterThreeSecondsWhateverItsStart) {
    for (bool startsOn : {true, false}) {
        SCOPED_TRACE(startsOn);
        test::TestEngine e(registerNotes, MD_SOURCE_CONTENT);
        e.load(level(R"(, {"name": "Light", "active": )" + std::string(startsOn ? "true" : "false") +
                     R"(}, {"name": "Flasher", "components": [{"type": "Shoot_", "Lights_Obj": "Light"}]})"),
               "Level-9", 9);
        // The light may start switched off, so it needs the lookup that also returns hidden
        // objects.
        GameObject& light = topLevel(e, "Light");
        Switches s = watch(
            e, [&] { return light.activeSelf(); }, 5);
        // Ten flips from 1.5 s, 0.15 s apart, and the switch-off at 3 s (none when already off).
        size_t expected = startsOn ? 11 : 10;
        ASSERT_EQ(s.at.size(), expected);
        for (size_t i = 0; i < expected; ++i) {
            // The switch-off at 3 s fits the same formula, as 1.5 + 10 x 0.15 = 3.
            EXPECT_NEAR(s.at[i], 1.5 + 0.15 * static_cast<double>(i), 0.011) << i;
            // Even entries are the opposite of the starting state and odd ones equal to it: a lit
            // light goes off at entry 0 and on at entry 1.
            EXPECT_EQ(s.to[i], (i % 2 == 0) != startsOn) << i;
        }
        EXPECT_FALSE(light.activeSelf());

        // Each enabling starts the flashing over.
        GameObject& flasher = *e->find("Flasher");
        // The light is off by now whatever its first state was, so the second round has ten
        // changes in both cases.
        flasher.setActive(false);
        flasher.setActive(true);
        Switches again = watch(
            e, [&] { return light.activeSelf(); }, 3.1);
        ASSERT_EQ(again.at.size(), 10u);
        EXPECT_NEAR(again.at[0], 1.5, 0.011);
    }
}
