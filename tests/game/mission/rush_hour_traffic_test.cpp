// Level-8's traffic as its spawners release it: a car the player rams says so on the screen for a
// moment, and says it again at the next knock.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(RushHourTraffic, ACarThePlayerRamsShowsTheCrashPromptForTwoSecondsAndAgainAtTheNextKnock) {
    test::TestEngine t({}, MD_SOURCE_CONTENT);
    // One traffic car setting off west from (60, 63), and a body tagged as the player's car ahead
    // of it on its lane.
    t.load(R"({"objects": [
      {"name": "Ground", "position": [50, -0.5, 63], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]},
      {"template": "RushHourWestRight"},
      {"name": "Rammer", "tag": "Player", "position": [48, 0.9, 63],
       "components": [{"type": "Rigidbody", "mass": 1200}, {"type": "BoxCollider", "size": [4, 1, 1.7]}]}]})");
    GameObject& prompt = t.object("CrashPrompt");
    Rigidbody& rammer = *t->find("Rammer")->get<Rigidbody>();
    auto ram = [&] {
        for (int i = 0; i < 120 && !prompt.activeSelf(); ++i) {
            rammer.setVelocity({8, 0, 0});
            t.frames(1);
        }
    };
    EXPECT_FALSE(prompt.activeSelf());
    ram();
    ASSERT_TRUE(prompt.activeSelf()) << "the crash is not shown";
    rammer.setVelocity({-6, 0, 0});  // back off
    t.run(2.2);
    EXPECT_FALSE(prompt.activeSelf()) << "the prompt stays up";
    ram();
    EXPECT_TRUE(prompt.activeSelf()) << "a second knock is not shown";
}
