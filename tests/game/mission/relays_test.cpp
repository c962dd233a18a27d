// The trigger and collision relays in a small level: the HUD template, a level manager, and a car
// that floats (no gravity) and is pushed through volumes and into solid objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/content_library.h"
#include "engine/ui/text.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "game/mission/police_trigger.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

// Scores 1 on the level manager: an event whose effect the tests can count.
std::string scoreEvent(int points = 1) {
    // The points are pasted in as a bare JSON number. Tests give each event its own power of ten,
    // so one total shows which events ran and how often: with enter worth 1 and exit worth 10, a
    // score of 22 means two of each.
    return R"([{"target": "Level", "type": "GameManager", "op": "Score", "arg": )" + std::to_string(points) + "}]";
}

// A trigger volume across the car's path at z, 4 m wide, with one component.
std::string volume(const std::string& name, float z, const std::string& component) {
    // The text starts with a comma because it is appended after the last object in level(), so
    // volumes and blocks can be chained with +. The component argument must be one complete JSON
    // object. With z = 4 the box spans 3.5 to 4.5. The 3 m long car enters it when its centre
    // reaches z = 2 and has left it past z = 6.
    return R"(, {"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}, )" + component + "]}";
}

// A solid block across the car's path at z.
std::string block(const std::string& name, float z, const std::string& component, const std::string& tag = "Untagged") {
    // The body is kinematic so that the hit stops the car without pushing the block away. The
    // car's nose is 1.5 m ahead of its centre, so a block at z = 4 is touched at about z = 2.
    return R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [4, 4, 1]}, )" +
           component + "]}";
}

// Builds the whole scene as JSON, with the extra objects last. The order matters to the content
// error tests: HUD, Car, Prompt and Level take indexes 0 to 3, so the first extra object is
// objects[4]. The timer starts switched on so that a test can see a failure switch it off.
std::string level(const std::string& objects, const std::string& carTag = "Player") {
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Car", "tag": ")" +
           carTag + R"(", "components": [{"type": "Rigidbody", "useGravity": false},
        {"type": "BoxCollider", "size": [1.6, 1, 3]}, {"type": "Car_Position"}]},
      {"name": "Prompt", "active": false},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car", "levelEnemies": 9, "startTimer": true}]})" +
           objects + "]}";
}

// Holds one engine per test. Game state is reached partly through that engine and partly through
// the static GM and UC pointers, so a test that builds another engine reads those statics as
// belonging to the level loaded last.
class RelayTest : public ::testing::Test {
protected:
    RelayTest() : t({}, MD_SOURCE_CONTENT) {}

    // Call this before using the accessors below, because they dereference their pointers without
    // a check. The same holds after a test destroys the car: car() would then dereference null.
    void start(const std::string& objects, const std::string& carTag = "Player") {
        t.load(level(objects, carTag), "Level-1", 1);
        t.frames(1);
    }
    GameObject& car() { return *t->find("Car"); }
    GameManager& gm() { return *GameManager::GM; }
    game::UIController& hud() { return *game::UIController::UC; }
    int score() { return gm().enemiesDefeated; }
    // Reads the button's own active flag, which does not depend on whether its parents are active.
    bool respawnShown() { return hud().ReSpawn->activeSelf(); }
    // Pushes the car along z at `speed` m/s for `seconds`.
    void drive(float speed, double seconds) {
        // The velocity is set once and the car then coasts, since it has no gravity. The distance
        // is about speed times seconds, and a later call carries on from where the car is: 10 m/s
        // for 0.8 s and then 0.5 s ends near z = 13.
        car().get<Rigidbody>()->setVelocity({0, 0, speed});
        t.run(seconds);
    }
    // Puts the car back at the start, at rest.
    void backToStart() {
        // Moving the car alone would leave its old speed, so both are reset. The two frames let
        // the physics see that the car has left what it touched, which makes the next drive a new
        // contact rather than a continued one.
        car().transform().setPosition({0, 0, 0});
        car().get<Rigidbody>()->setVelocity({});
        t.frames(2);
    }

    test::TestEngine t;
};

}  // namespace

// Two volumes with the same relay differ in name, and the button is checked after each. The first
// gives 1 + 10 for enter and exit, the second adds 100 for enter alone.
TEST_F(RelayTest, TriggerSystemHidesTheRespawnButtonUnlessNamedUnderscoreTrigger) {
    start(volume("_Trigger", 4,
                 R"({"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": )" + scoreEvent(1) +
                     R"(, "TriggerExitEvent": )" + scoreEvent(10) + "}") +
          volume("Gate", 12,
                 R"({"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": )" + scoreEvent(100) +
                     "}"));
    drive(10, 0.8);  // through _Trigger, not yet at Gate
    EXPECT_EQ(score(), 11);
    EXPECT_TRUE(respawnShown());
    // The car goes from about z = 8 to z = 13. It entered Gate at z = 10 and is still inside,
    // since it would leave at z = 14.
    drive(10, 0.5);
    EXPECT_EQ(score(), 111);
    EXPECT_FALSE(respawnShown());
}

// Tag matching is exact, so neither "player" nor "PLAYER" matches "Player". Besides the score, the
// checks cover the side effects a match could have: a failed level, a hidden button and a changed
// car tag.
TEST_F(RelayTest, ATagThatDiffersOnlyInLetterCaseCountsForNoRelay) {
    const std::string relays[] = {"TriggerSystem", "CarTrigger", "MenuTrigger", "FirePlaceTriggers"};
    for (const std::string& type : relays) {
        SCOPED_TRACE(type);
        // Each relay type gets its own engine and level, so a side effect of one type cannot carry
        // over into the next. The fixture's own engine loads nothing in this test.
        test::TestEngine fresh({}, MD_SOURCE_CONTENT);
        fresh.load(
            level(volume("Zone", 4,
                         R"({"type": ")" + type + R"(", "tagsToDetect": ["player", "PLAYER"], "TriggerEnterEvent": )" +
                             scoreEvent() + "}")),
            "Level-1", 1);
        fresh->find("Car")->get<Rigidbody>()->setVelocity({0, 0, 10});
        fresh.run(1);
        EXPECT_EQ(GameManager::GM->enemiesDefeated, 0);
        EXPECT_FALSE(GameManager::GameOver);
        EXPECT_TRUE(game::UIController::UC->ReSpawn->activeSelf());
        EXPECT_EQ(fresh->find("Car")->tag(), "Player");
    }
}

// The matching tag is second in the list, so the relay has to look past the first entry. Two full
// passes give 2 × 1 + 2 × 10 = 22, which shows that this relay has no once-only latch.
TEST_F(RelayTest, CarTriggerFiresEnterAndExitEveryTimeWithoutTouchingTheHud) {
    start(volume("Zone", 4,
                 R"({"type": "CarTrigger", "tagsToDetect": ["Untagged", "Player"], "TriggerEnterEvent": )" +
                     scoreEvent(1) + R"(, "TriggerExitEvent": )" + scoreEvent(10) + "}"));
    drive(10, 1);
    backToStart();
    drive(10, 1);
    EXPECT_EQ(score(), 22);
    EXPECT_TRUE(respawnShown());
}

// The first fire changes the car's tag to "Untagged". From then on the car no longer matches
// "Player", so neither the first fire's exit event nor the second fire's enter event scores.
TEST_F(RelayTest, AFireVolumeFreezesTheTimeFailsTheLevelAndLeavesASecondFireInert) {
    std::string fire = R"({"type": "FirePlaceTriggers", "tagsToDetect": ["Player"], "TriggerEnterEvent": )" +
                       scoreEvent() + R"(, "TriggerExitEvent": )" + scoreEvent(10) + "}";
    start(volume("Fire1", 4, fire) + volume("Fire2", 12, fire));
    drive(10, 0.4);  // just into the first fire
    ASSERT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(gm().startTimer);
    // Sampled right after the failure and compared about 2.5 s of game time later, so a timer that
    // was still running would show up as a difference.
    float frozen = gm().startTime;
    EXPECT_EQ(hud().Txt_Level_Failed->text, "You Are In a Fire");
    EXPECT_TRUE(hud().InGame->activeSelf());
    EXPECT_FALSE(respawnShown());
    EXPECT_EQ(car().tag(), "Untagged");
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(t.log().count("Fire functionality"), 1);

    // Travels from about z = 4 to z = 19, past the far edge of both volumes. An exit event that
    // still fired would add 10 to the score.
    drive(10, 1.5);  // out of the first fire and through the second
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(t.log().count("Fire functionality"), 1);
    // The fail panel and the ad are checked only after this extra second, while the failure text
    // was already set on entering the fire.
    t.run(1);
    EXPECT_TRUE(hud().Level_Fail->activeInHierarchy());
    EXPECT_TRUE(hud().InGame->activeInHierarchy());
    EXPECT_EQ(gm().startTime, frozen);
    EXPECT_EQ(t.log().count("Level Fail ad"), 1);
}

// What gets stored is the checkpoint's own position and rotation, not the car's: the car is near z
// = 6 when (0, 0, 4) is read back. The yaw of 350 degrees is stored in signed form, 350 - 360 =
// -10.
TEST_F(RelayTest, ACheckpointIsTakenOnceByTheCarWithItsTag) {
    start(R"(, {"name": "Checkpoint", "position": [0, 0, 4], "euler": [0, 350, 10],
        "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}, {"type": "RespawnTrigger"}]})");
    drive(10, 0.6);
    auto& respawn = *car().get<game::Car_Position>();
    EXPECT_EQ(respawn.CarPosition, (Vec3{0, 0, 4}));
    EXPECT_NEAR(respawn.CarRotation.y, -10, 1e-3);
    EXPECT_EQ(t->find("Checkpoint"), nullptr);
    // Moves the car well past the checkpoint first, so that the respawn has a visible distance to
    // undo. The respawn must also clear the speed, or the car would drift off from the restored
    // position.
    drive(10, 0.5);
    hud().btn_Respawn();
    EXPECT_EQ(car().transform().position(), (Vec3{0, 0, 4}));
    EXPECT_EQ(car().get<Rigidbody>()->velocity(), Vec3{});
}

// The volume is crossed completely, yet the stored position keeps its zero default and the
// checkpoint stays in the scene, because "player" does not equal the car's "Player" tag.
TEST_F(RelayTest, ACheckpointWhoseCarTagDiffersFromTheCarsNeverStoresIt) {
    start(R"(, {"name": "Checkpoint", "position": [0, 0, 4],
        "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}, {"type": "RespawnTrigger", "CarTag": "player"}]})");
    drive(10, 1);
    EXPECT_EQ(car().get<game::Car_Position>()->CarPosition, Vec3{});
    EXPECT_NE(t->find("Checkpoint"), nullptr);
}

// The first operation of the event targets the car itself, so the car must outlive the whole
// event. Destroying it any earlier would leave that operation without its target.
TEST_F(RelayTest, MenuTriggerDestroysWhatEnteredOnlyAfterItsEvent) {
    start(
        volume("Pickup", 4, R"({"type": "MenuTrigger", "destroyObj": true, "tagsToDetect": ["Player"],
        "TriggerEnterEvent": [{"target": "Car", "type": "Car_Position", "op": "SetPosition"},
                              {"target": "Level", "type": "GameManager", "op": "Score", "arg": 1}]})") +
        volume("Keep", 12,
               R"({"type": "MenuTrigger", "tagsToDetect": ["Player"], "TriggerEnterEvent": )" + scoreEvent(10) + "}"));
    drive(10, 0.4);
    EXPECT_EQ(score(), 1);  // the whole event ran on the car
    EXPECT_EQ(t->find("Car"), nullptr);
    for (auto& m : t.log().messages()) EXPECT_EQ(m.find("skipped"), std::string::npos) << m;
}

// The first hit retags the car as "Untagged", so the second hit still reaches the relay and is
// logged, but fails the tag filter and scores nothing. A ride hides the respawn button without
// ending the level.
TEST_F(RelayTest, ARideReportsTheFirstHitOnlyAndAHelicopterFailsTheLevel) {
    start(block("Ride", 4,
                R"({"type": "CollisionAbleObjects", "ThisObjectIs": "Rides", "tagsToDetect": ["Player"],
        "TriggerEnterEvent": )" +
                    scoreEvent() + "}"));
    drive(10, 0.6);
    backToStart();
    drive(10, 0.6);
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(car().tag(), "Untagged");
    EXPECT_EQ(t.log().count("Car"), 2);  // every contact is logged before the filter
    EXPECT_EQ(t.log().count("us k ander tou agaya"), 1);
    EXPECT_EQ(t.log().count("Rides functionality"), 1);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_FALSE(respawnShown());

    // This block leaves ThisObjectIs out, so it shows the default kind, which is the helicopter.
    // Unlike the ride, it ends the level and stops the timer.
    test::TestEngine heli({}, MD_SOURCE_CONTENT);
    heli.load(level(block("_Trigger", 4, R"({"type": "CollisionAbleObjects", "tagsToDetect": ["Player"]})")), "Level-1",
              1);
    heli->find("Car")->get<Rigidbody>()->setVelocity({0, 0, 10});
    heli.run(0.6);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(GameManager::GM->startTimer);
    EXPECT_EQ(game::UIController::UC->Txt_Level_Failed->text, "You collided With HeliCopter");
    EXPECT_TRUE(game::UIController::UC->InGame->activeSelf());
    EXPECT_TRUE(game::UIController::UC->ReSpawn->activeSelf());  // the block is named "_Trigger"
    EXPECT_EQ(heli->find("Car")->tag(), "Untagged");
    EXPECT_EQ(heli.log().count("Helicopter functionality"), 1);
}

TEST_F(RelayTest, OnCollisionSystemLogsEveryContactAndRelaysThoseThatCount) {
    start(
        block("Wall", 4,
              R"({"type": "OnCollisionSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": )" + scoreEvent(1) +
                  R"(, "TriggerExitEvent": )" + scoreEvent(10) + "}") +
        R"(, {"name": "Crate", "tag": "Fire", "position": [20, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false},
               {"type": "BoxCollider"}]})");
    // The score of 1 also shows that the car is still touching the wall, because the end of the
    // contact would have added 10.
    drive(10, 0.6);  // into the wall
    EXPECT_EQ(score(), 1);
    EXPECT_FALSE(respawnShown());
    EXPECT_EQ(t.log().count("Car"), 1);
    // Sends the car to x = -20, which ends the contact and also clears the lane for the crate,
    // parked until now at x = 20.
    car().transform().setPosition({-20, 0, 0});
    car().get<Rigidbody>()->setVelocity({});
    t.frames(2);
    EXPECT_EQ(score(), 11);  // the contact ended

    GameObject& crate = *t->find("Crate");
    crate.transform().setPosition({0, 0, 0});
    crate.get<Rigidbody>()->setVelocity({0, 0, 10});
    t.run(0.6);
    // The crate's "Fire" tag is not in tagsToDetect, so its hit is logged but leaves the score at
    // 11.
    EXPECT_EQ(t.log().count("Crate"), 1);
    EXPECT_EQ(score(), 11);
}

// The prompt starts inactive and find() returns null for it, so a non-null result means that it
// has been shown. The car first hits the door tagged "Fire", which must leave the prompt hidden.
TEST_F(RelayTest, OnCollisionShowsItsPromptOnlyForThePlayer) {
    start(block("Door", 4, R"({"type": "OnCollision", "Prompt": "Prompt"})"), "Fire");
    drive(10, 0.6);
    EXPECT_EQ(t->find("Prompt"), nullptr);
    car().setTag("Player");
    // The contact has to end before the second drive. Changing the tag while the car still touched
    // the door would not by itself begin a new collision.
    backToStart();
    drive(10, 0.6);
    EXPECT_NE(t->find("Prompt"), nullptr);
}

// The car passes through the probe and then stops against the solid post, reached at about 1 s.
// Both paths write the same "Trigger : Car" text, hence one message from each.
TEST_F(RelayTest, OtherColliderGameobjectNameLogsWhatEntersAndWhatTouches) {
    start(volume("Probe", 4, R"({"type": "OtherColliderGameobjectName"})") +
          block("Post", 12, R"({"type": "OtherColliderGameobjectName"})"));
    drive(10, 1.5);
    EXPECT_EQ(t.log().count("Trigger : Car"), 2);
}

TEST_F(RelayTest, ThePoliceCatchOnceWithOneOfTheirCausesAndPlayTheirHitAnimation) {
    // The controller is added before the level is loaded because the Police object refers to it by
    // name. Its states have no transitions, so nothing in it uses up the "Hit" trigger before the
    // test reads it.
    AnimationSystem::of(t.engine())
        .controllers()
        .add("PoliceCaught", nlohmann::json::parse(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
            "clips": {"Idle": {"length": 1, "loop": true}, "Caught": {"length": 1}},
            "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Caught", "clip": "Caught"}]}]})"));
    start(R"(, {"name": "Police", "components": [{"type": "Animator", "controller": "PoliceCaught"},
        {"type": "PoliceTrigger", "Causes": ["Busted", "Caught speeding", "Pulled over"]}]})");
    auto& police = *t->find("Police")->get<game::PoliceTrigger>();
    police.Trigger();
    EXPECT_TRUE(GameManager::Level_Failed);
    EXPECT_TRUE(police.isCaught);
    std::string cause = GameManager::LevelFailed_Cause;
    EXPECT_NE(std::find(police.Causes.begin(), police.Causes.end(), cause), police.Causes.end()) << cause;
    EXPECT_TRUE(t->find("Police")->get<Animator>()->getBool("Hit"));
    // Trigger() only raises the static Level_Failed flag and sets the cause. One frame later the
    // flag is down again and GameOver is set, so the flag works as a one-shot request.
    t.frames(1);
    EXPECT_FALSE(GameManager::Level_Failed);
    EXPECT_TRUE(GameManager::GameOver);

    // A marker value shows whether a second Trigger() writes a new cause. It also proves that the
    // panel's text was taken from the first cause, since that is what appears after the 2.1 s
    // wait.
    GameManager::LevelFailed_Cause = "unchanged";
    police.Trigger();
    EXPECT_FALSE(GameManager::Level_Failed);
    EXPECT_EQ(GameManager::LevelFailed_Cause, "unchanged");
    t.run(2.1);
    EXPECT_EQ(hud().Txt_Level_Failed->text, cause);
}

TEST_F(RelayTest, EveryCauseCanBePicked) {
    std::set<std::string> picked;
    // Reloads the level for each seed, because a police object that has caught the player once
    // ignores further triggers. The loop stops as soon as all three causes have been seen. The
    // seeds are fixed, so the run is repeatable.
    for (uint64_t seed = 1; seed <= 40 && picked.size() < 3; ++seed) {
        t->random().setSeed(seed);
        start(R"(, {"name": "Police", "components": [{"type": "PoliceTrigger", "Causes": ["a", "b", "c"]}]})");
        t->find("Police")->get<game::PoliceTrigger>()->Trigger();
        // The cause is read straight after Trigger(), with no frame in between.
        picked.insert(GameManager::LevelFailed_Cause);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST(PoliceTriggerContent, APoliceTriggerWithoutCausesIsRefusedWhenTheSceneLoads) {
    // Covers both an explicitly empty list and a missing field, which must give the same error.
    for (const char* causes : {R"(, "Causes": [])", ""}) {
        test::TestEngine t({}, MD_SOURCE_CONTENT);
        std::string scene =
            level(R"(, {"name": "Police", "components": [{"type": "PoliceTrigger")" + std::string(causes) + "}]}");
        EXPECT_FALSE(t->loadSceneFromJson("Level-1", nlohmann::json::parse(scene), 1));
        // This has to be an assertion that stops the test, because the next line takes element 0.
        ASSERT_EQ(t->contentErrors().size(), 1u);
        const ContentError& e = t->contentErrors()[0];
        EXPECT_EQ(e.path, "objects[4].components[0]");
        EXPECT_EQ(
            e.message,
            "object \"Police\": PoliceTrigger: Causes is empty; give at least one failure text for the fail panel");
        EXPECT_EQ(t->find("Level"), nullptr);  // nothing half-built is left running
    }
}

// The template on its own has no causes, and adding it is not an error. The check applies to the
// finished object, after the scene's overrides have been merged into the "Crew" child.
TEST_F(RelayTest, APoliceTemplateGetsItsCausesFromTheScene) {
    t->content()->addTemplate("PoliceCar", nlohmann::json::parse(R"({"name": "PoliceCar",
        "children": [{"name": "Crew", "components": [{"type": "PoliceTrigger"}]}]})"));
    std::string given = level(R"(, {"template": "PoliceCar", "overrides": [{"path": "Crew",
        "components": [{"type": "PoliceTrigger", "Causes": ["Busted"]}]}]})");
    EXPECT_TRUE(t->loadSceneFromJson("Level-1", nlohmann::json::parse(given), 1));
    // Without an override the load is refused. The error path names the scene entry that used the
    // template, while the message names the child through the instance's new name, "Chaser/Crew".
    std::string missing = level(R"(, {"template": "PoliceCar", "name": "Chaser"})");
    EXPECT_FALSE(t->loadSceneFromJson("Level-1", nlohmann::json::parse(missing), 1));
    ASSERT_EQ(t->contentErrors().size(), 1u);
    EXPECT_EQ(t->contentErrors()[0].path, "objects[4]");
    EXPECT_NE(t->contentErrors()[0].message.find("\"Chaser/Crew\": PoliceTrigger: Causes is empty"), std::string::npos);
}
