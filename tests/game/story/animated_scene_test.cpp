// A small animated scene (tests/fixtures/anim-content): a helicopter sweeps a square, its rotor
// spins on a second layer, a scene event sets the "Land" trigger at 8 s, and the landing clip's
// last event opens the door. Run in a test engine and through the headless runner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/anim/animator.h"
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

// Shared by both tests: one hands it to the engine in this process, the other passes it to the
// runner on the command line.
const std::filesystem::path kContent = MD_TEST_FIXTURES "/anim-content";
constexpr float kFrame = 1.0f / 64;  // exact in binary, so clip times land on their keys

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

}  // namespace

TEST(AnimatedSceneTest, TheHelicopterSweepsLandsAndOpensItsDoor) {
    TestEngine t{{}, kContent};
    ASSERT_TRUE(t->loadSceneNow("Chopper"));
    GameObject* heli = t->find("Helicopter");
    ASSERT_NE(heli, nullptr);
    Animator* animator = heli->get<Animator>();
    GameObject* body = heli->findChild("Body");
    GameObject* rotor = heli->findChild("Body/Rotor");
    GameObject* light = heli->findChild("Body/Searchlight");
    GameObject* door = heli->findChild("Body/Door");

    t.run(3, kFrame);
    expectNear(body->transform().position(), {20, 10, 10});
    // Angles are read back from 0 to 360, so a turn of -45 degrees appears as 315.
    EXPECT_NEAR(body->transform().localEulerAngles().y, 315, 1e-3);
    EXPECT_FALSE(light->activeSelf());
    // An eighth of a second is 8 whole frames, which takes the scene to 3.125 s.
    t.run(0.125, kFrame);
    EXPECT_NEAR(rotor->transform().localEulerAngles().y, 90, 1e-3);
    // Now at 4.5 s: the searchlight has come on since the check at 3 s, still within the sweep.
    t.run(1.375, kFrame);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(animator->currentState(0), "Sweep");

    t.run(3.5, kFrame);  // 8 s: the scene's timed event sets "Land"
    EXPECT_EQ(animator->currentState(0), "Land");
    // Landing changes the first layer only; the rotor's layer keeps its own state.
    EXPECT_EQ(animator->currentState(1), "Spin");
    EXPECT_FALSE(door->activeSelf());
    // At 11 s the landing is over, and the event at its end has switched the door object on.
    t.run(3, kFrame);
    expectNear(body->transform().position(), {0, 0, 0});
    EXPECT_TRUE(door->activeSelf());
    EXPECT_TRUE(t.log().messages(LogLevel::Warning).empty());
}

TEST(AnimatedSceneTest, TheHeadlessRunnerAnimatesTheSceneAndDumpsTheAnimator) {
    // The process id keeps test processes that run at the same time out of each other's directory;
    // the removal below clears what an earlier process with the same id may have left.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("md-anim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The step 0.015625 is 1/64 s, the same as kFrame, and 12 s go one second past the moment the
    // first test finds the door open.
    md::test::GameRun run = md::test::runGame({"--headless", "--seed", "1", "--dt", "0.015625", "--seconds", "12",
                                               "--scene", "Chopper", "--content", kContent.string(), "--data-dir",
                                               (dir / "data").string(), "--dump", (dir / "dump.json").string()});
    // Stops here with the runner's output, since a failed run may have written no dump to parse.
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream in(dir / "dump.json");
    nlohmann::json dump = nlohmann::json::parse(in);
    // The dump is in memory by now, so the directory can go before the checks and a failing one
    // does not leave it behind.
    std::filesystem::remove_all(dir);
    std::map<std::string, nlohmann::json> objects;
    for (auto& o : dump["objects"]) objects[o["path"].get<std::string>()] = o;
    // Without this check, looking up a missing path would insert a null entry and the reads below
    // would fail less clearly.
    ASSERT_TRUE(objects.count("Helicopter/Body")) << dump.dump(1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(objects["Helicopter/Body"]["position"][i].get<double>(), 0, 1e-3);
    EXPECT_TRUE(objects["Helicopter/Body/Door"]["active"].get<bool>());
    const nlohmann::json& animator = objects["Helicopter"]["components"][0];
    EXPECT_EQ(animator["type"], "Animator");
    EXPECT_EQ(animator["fields"]["controller"], "ChopperFlight");
    EXPECT_EQ(animator["layers"][0]["state"], "Land");
    EXPECT_EQ(animator["layers"][1]["state"], "Spin");
    // The trigger was set at 8 s and reads false again: the change to "Land" used it up.
    EXPECT_EQ(animator["parameters"]["Land"], false);
}
