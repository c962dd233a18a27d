// Particle systems: emission by rate and bursts in cycles, lifetime, the cone of directions,
// gravity, looping, play and stop, and particle hits on scene colliders, reported at most once
// per struck object per particle update.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/particles/particle_system.h"
#include "tests/engine/physics/contact_log.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::ContactLog;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Scenes with a particle system are loaded from JSON, advanced in steps of this length, and judged
// by particle counts, positions and velocities or by the lines contact scripts write. Those lines
// are static and shared between engines, so they are cleared before a test and again wherever one
// update or one case must be seen alone. Tests that loop over cases build a new engine for each,
// so no particles carry over. Expected numbers follow from the step: 50 steps make one second.
constexpr float kStep = 0.02f;  // one fixed step, so one particle update, per tick

// Both arguments are raw JSON members pasted into place. `fields` follows a comma, so it must not
// be empty, and `object` must name the object "Jet" where the test looks it up by that name.
std::string jetScene(const std::string& fields, const std::string& object = R"("name": "Jet")") {
    return R"({"objects": [{)" + object + R"(, "components": [{"type": "ParticleSystem", )" + fields + "}]}]}";
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ContactLog::lines().clear(); }
    // Looks the object up again on each call and does not check the result, so the loaded scene
    // must have an active "Jet" with a particle system.
    ParticleSystem& jet() { return *t->find("Jet")->get<ParticleSystem>(); }
    void steps(int n) { t.frames(n, kStep); }
    TestEngine t{md::test::registerContactScripts};
};

float degreesBetween(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const float c = std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
    return std::acos(c) * 180 / std::numbers::pi_v<float>;
}

}  // namespace

TEST_F(ParticleSystemTest, EmitsByRateAndBurstsInEachCycle) {
    struct Case {
        const char* what;
        bool looping;
        int steps;
        // Rate and bursts added up. 115 steps are 2.3 s: 2.3 * 50 = 115 by rate, bursts of 5 at 0,
        // 1 and 2 s, and bursts of 7 at 0.5 and 1.5 s, the one at 2.5 s not yet reached.
        int emitted;
        bool emittingAfter;
    };
    // 1 s cycles at 50 a second, bursts of 5 at 0 s and 7 at 0.5 s.
    const Case cases[] = {
        {"half a cycle: the first burst only", false, 20, 20 + 5, true},
        {"one cycle, not looping: then it stops", false, 100, 50 + 5 + 7, false},
        {"two cycles, not looping: still one", false, 200, 50 + 5 + 7, false},
        {"2.3 cycles, looping", true, 115, 115 + 3 * 5 + 2 * 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        // A lifetime of 100 s outlasts every case, so the number alive equals the number emitted.
        e.load(jetScene(R"("duration": 1, "rateOverTime": 50, "startLifetime": 100, "startSpeed": 0,
            "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 7}], "looping": )" +
                        std::string(c.looping ? "true" : "false")));
        e.frames(c.steps, kStep);
        ParticleSystem& s = *e->find("Jet")->get<ParticleSystem>();
        // A particle due right at a step's edge may fall on either side of it through rounding,
        // hence the margin of one.
        EXPECT_NEAR(s.particleCount(), c.emitted, 1);
        EXPECT_EQ(s.isEmitting(), c.emittingAfter);
        EXPECT_TRUE(s.isPlaying()) << "its particles are still alive";
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    t.load(jetScene(R"("duration": 0.1, "looping": false, "rateOverTime": 0, "startLifetime": 0.5,
        "bursts": [{"time": 0, "count": 10}])"));
    // 24 steps are 0.48 s and two more make 0.52 s, one on each side of the 0.5 s lifetime and
    // clear of rounding at the boundary.
    steps(24);
    EXPECT_EQ(jet().particleCount(), 10);
    EXPECT_TRUE(jet().isPlaying());
    steps(2);
    EXPECT_EQ(jet().particleCount(), 0);
    EXPECT_FALSE(jet().isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheObjectsForwardWithinTheCone) {
    for (float cone : {0.0f, 10.0f, 45.0f, 90.0f}) {
        SCOPED_TRACE("cone of " + std::to_string(cone) + " degrees");
        TestEngine e;
        e.load(jetScene(
            R"("rateOverTime": 0, "startSpeed": 4, "playOnAwake": false, "coneAngle": )" + std::to_string(cone),
            R"("name": "Jet", "position": [1, 2, 3], "euler": [0, 90, 0])"));
        ParticleSystem& s = *e->find("Jet")->get<ParticleSystem>();
        // With rate 0 and no play on awake, these 200 are the only particles, and they can be
        // inspected before any step moves them.
        s.emit(200);
        float widest = 0;
        for (const Particle& p : s.particles()) {
            EXPECT_NEAR(p.velocity.length(), 4, 1e-4f);
            // The object's heading of 90 degrees turns its forward to +X, so the angle is measured
            // from there.
            widest = std::max(widest, degreesBetween(p.velocity, {1, 0, 0}));
        }
        // The cone angle runs from the axis to the edge, not from edge to edge: at 45, directions
        // reach up to 45 degrees from forward.
        EXPECT_LE(widest, cone + 0.01f);
        EXPECT_GE(widest, cone * 0.8f) << "they fill the cone";
        e.frames(25, kStep);  // half a second
        // Only without spread is the path known in advance: 0.5 s at 4 m/s from x = 1 ends at x =
        // 3.
        if (cone == 0) {
            EXPECT_NEAR(s.particles().front().position.x, 1 + 4 * 0.5f, 1e-3f);
        }
    }
}

TEST_F(ParticleSystemTest, GravityModifierScalesThePhysicsGravity) {
    for (float modifier : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(modifier);
        TestEngine e;
        e.load(jetScene(R"("rateOverTime": 0, "startSpeed": 0, "playOnAwake": false, "gravityModifier": )" +
                        std::to_string(modifier)));
        ParticleSystem& s = *e->find("Jet")->get<ParticleSystem>();
        s.emit(1);
        e.frames(50, kStep);
        // After 50 steps, one second, a particle that started at rest has the full acceleration as
        // its speed: a modifier of 0.5 gives -4.905.
        EXPECT_NEAR(s.particles().front().velocity.y, -9.81f * modifier, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, StopAndLoopingOffLetTheParticlesOutFinish) {
    t.load(jetScene(R"("duration": 1, "rateOverTime": 100, "startLifetime": 0.5, "startSpeed": 0)"));
    steps(30);
    ASSERT_TRUE(jet().isEmitting());

    jet().setLooping(false);  // ends at the end of this cycle, at 1 s
    // The clock goes from 0.6 s to 1.2 s. Emission ended at 1 s, so particles from the last half
    // second before that may still be alive.
    steps(30);
    EXPECT_FALSE(jet().isEmitting());
    EXPECT_GT(jet().particleCount(), 0) << "the last ones live until 1.5 s";
    steps(20);
    EXPECT_EQ(jet().particleCount(), 0);
    EXPECT_FALSE(jet().isPlaying());

    jet().setLooping(true);
    // Starts the system again after its cycle has run out; 10 steps at 100 a second then give 20
    // particles.
    jet().play();
    steps(10);  // two a step
    EXPECT_TRUE(jet().isEmitting());
    EXPECT_NEAR(jet().particleCount(), 20, 1);
    jet().stop();
    // The oldest particles are now about 0.4 s old, under their 0.5 s lifetime, so stop() must
    // have left them alone.
    steps(10);
    EXPECT_NEAR(jet().particleCount(), 20, 1) << "nothing new, nothing gone yet";
    // Unlike stop(), this takes the living particles too, so the system is no longer playing at
    // once.
    jet().stopAndClear();
    EXPECT_FALSE(jet().isPlaying());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        TestEngine e;
        e.load(jetScene(R"("rateOverTime": 200, "coneAngle": 40, "coneRadius": 0.5, "gravityModifier": 1)"));
        e.frames(40, kStep);
        std::vector<Vec3> out;
        for (const Particle& p : e->find("Jet")->get<ParticleSystem>()->particles()) out.push_back(p.position);
        return out;
    };
    const std::vector<Vec3> first = run();
    // 40 steps are 0.8 s, and 200 a second gives 160, so none has died yet and the comparison
    // covers all that were emitted.
    EXPECT_EQ(first.size(), 160u);
    // Positions must be equal to the last bit, with no tolerance. Both runs use a new engine and
    // set no seed in the scene.
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, HitsArriveAtMostOncePerStruckObjectPerUpdate) {
    // A jet from inside its own truck's body towards a fire and a wall side by side, 5 m ahead,
    // about 10 particles an update reaching them.
    t.load(R"({"objects": [
        {"name": "Truck", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 2]}],
         "children": [{"name": "Jet", "components": [{"type": "ContactLog"}, {"type": "ParticleSystem",
            "rateOverTime": 1000, "startSpeed": 25, "coneAngle": 12, "startLifetime": 2,
            "collides": true, "reportHits": true}]}]},
        {"name": "Fire", "position": [-1, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 4, 0.5]}, {"type": "ContactLog"}]},
        {"name": "Wall", "position": [1, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 4, 0.5]}, {"type": "ContactLog"}]}]})");
    int updatesWithHits = 0;
    for (int i = 0; i < 50; ++i) {
        // Leaves one update's lines in the log, so the counts below are per update and not totals.
        ContactLog::lines().clear();
        steps(1);
        const auto jetHeard = ContactLog::of("Jet");
        const long fireHits = std::count(jetHeard.begin(), jetHeard.end(), "Jet particle obj=Fire");
        EXPECT_LE(fireHits, 1);
        EXPECT_LE(std::count(jetHeard.begin(), jetHeard.end(), "Jet particle obj=Wall"), 1);
        // Each hit writes one line at the jet and one at the object struck. A hit on any third
        // object, such as the truck around the jet, would add a jet line without a partner and
        // break the sum.
        EXPECT_EQ(jetHeard.size(), ContactLog::of("Fire").size() + ContactLog::of("Wall").size())
            << "both sides hear it";
        EXPECT_EQ(ContactLog::of("Fire"),
                  fireHits ? std::vector<std::string>{"Fire particle obj=Jet"} : std::vector<std::string>{});
        EXPECT_TRUE(ContactLog::of("Truck").empty()) << "its own body is not in the way";
        updatesWithHits += static_cast<int>(fireHits);
    }
    // The near face is 4.75 m away, which takes 0.19 s at 25 m/s, so about the first nine of the
    // 50 updates pass without a hit.
    EXPECT_GT(updatesWithHits, 40) << "the jet reaches the fire nearly every update once it has arrived";
    for (const Particle& p : jet().particles()) EXPECT_LT(p.position.z, 5.0f) << "particles die where they hit";
}

TEST_F(ParticleSystemTest, HitsFollowTheLayerMaskAndTheReportSwitch) {
    struct Case {
        const char* what;
        const char* fields;
        // Stopping and reporting are separate outcomes: a wall can stop particles with no script
        // hearing of it, but without a collision there is nothing to report.
        bool wallStops, wallReported;
    };
    const Case cases[] = {
        {"reported", R"("collides": true, "reportHits": true)", true, true},
        {"not reported", R"("collides": true)", true, false},
        {"the wall's layer left out", R"("collides": true, "reportHits": true, "collidesWith": ["Default"])", false,
         false},
        {"no collisions", R"("reportHits": true)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactLog::lines().clear();
        TestEngine e{md::test::registerContactScripts};
        e.load(std::string(R"({"objects": [
            {"name": "Jet", "components": [{"type": "ContactLog"}, {"type": "ParticleSystem", "rateOverTime": 200,
             "startSpeed": 20, "coneAngle": 5, )") +
               c.fields + R"(}]},
            {"name": "Wall", "layer": 8, "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]},
             {"type": "ContactLog"}]}]})");
        // 0.6 s at 20 m/s is about 12 m, so particles that are not stopped are well past the wall
        // at 5 m by then.
        e.frames(30, kStep);
        float farthest = 0;
        for (const Particle& p : e->find("Jet")->get<ParticleSystem>()->particles())
            farthest = std::max(farthest, p.position.z);
        // Stopped particles end at the near face, 4.75 m out, so the farthest one shows whether
        // the wall was in the way.
        EXPECT_EQ(farthest < 5, c.wallStops);
        EXPECT_EQ(!ContactLog::of("Jet").empty(), c.wallReported);
        EXPECT_EQ(!ContactLog::of("Wall").empty(), c.wallReported);
    }
}

TEST_F(ParticleSystemTest, AllInFindsTheObjectsOwnSystemsThenItsChildrens) {
    t.load(R"({"objects": [{"name": "Fire", "components": [{"type": "ParticleSystem"}],
        "children": [{"name": "Flames", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystem"}]},
                     {"name": "Embers", "active": false, "components": [{"type": "ParticleSystem"}]},
                     {"name": "Smoke", "children": [{"name": "Puff", "components": [{"type": "ParticleSystem"}]}]}]}]})");
    GameObject& fire = *t->find("Fire");
    auto names = [](const std::vector<ParticleSystem*>& found) {
        std::vector<std::string> out;
        for (ParticleSystem* s : found) out.push_back(s->gameObject().name());
        return out;
    };
    // Parents come before children, depth first. Flames appears twice because it has two systems,
    // Puff is found although Smoke has none, and the inactive Embers is passed over.
    EXPECT_EQ(names(ParticleSystem::allIn(fire)), (std::vector<std::string>{"Fire", "Flames", "Flames", "Puff"}));
    // With true, inactive objects are included at their place in the order, not added at the end.
    EXPECT_EQ(names(ParticleSystem::allIn(fire, true)),
              (std::vector<std::string>{"Fire", "Flames", "Flames", "Embers", "Puff"}));
}

TEST_F(ParticleSystemTest, AMistakeInABurstIsReportedWithItsPlace) {
    const bool loaded = t->loadSceneFromJson(
        "Bad", nlohmann::json::parse(jetScene(R"("bursts": [{"time": 0, "count": 5}, {"time": 1, "cuont": 3}])")));
    EXPECT_FALSE(loaded);
    ASSERT_FALSE(t->contentErrors().empty());
    const std::string error = t->contentErrors().front().toString();
    // The path counts bursts from zero, so the second burst is bursts[1], followed by the key as
    // it was written in the scene.
    EXPECT_NE(error.find("bursts[1].cuont"), std::string::npos) << error;
    // The misspelt key does not contain "count", so this match has to come from elsewhere in the
    // message.
    EXPECT_NE(error.find("count"), std::string::npos) << error;
}
