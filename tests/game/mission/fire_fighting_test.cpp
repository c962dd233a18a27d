// Fire fighting: fires with health that a water jet's particle hits wear down, their report
// through the item reporter, and the periodic effect, in small levels on the shipped HUD.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "game/level/game_manager.h"
#include "game/mission/fire_collision.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::FireCollision;
using game::GameManager;

namespace {

// Kept equal for frames and updates so that counting frames counts hits: the jet can take one
// point from a fire in each.
constexpr float kStep = 0.02f;  // one fixed step, so one particle update, per frame

// A fire at (x, 1, 5): a 2 m box, its flames and a child's smoke, and its item reporter (unless
// `reports` is false) that scores a point.
std::string fire(const std::string& name, float x, const std::string& fields = "", bool reports = true) {
    // The text starts with a comma because level() pastes it straight after the Level object.
    // `fields` goes inside the FireCollision entry and must start with a comma too, as in `,
    // "waitTime": 0.5`.
    std::string out = R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 5],
      "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
        {"type": "ParticleSystem", "duration": 1, "rateOverTime": 20, "startLifetime": 0.5, "startSpeed": 1},
        {"type": "FireCollision")" +
                      fields + "}";
    if (reports) out += R"(, {"type": "ItemOnDead", "increamentScore": true})";
    out += R"(], "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem", "duration": 2}]}]})";
    return out;
}

// The water jet at the origin, 1 m up, spraying along +z at whatever stands in front of it.
const char* kJet = R"(, {"name": "Jet", "position": [0, 1, 0], "components": [{"type": "ParticleSystem",
    "rateOverTime": 3000, "maxParticles": 5000, "startSpeed": 60, "startLifetime": 0.5, "coneAngle": 30,
    "collides": true, "reportHits": true}, {"type": "WaterCollision"}]})";

// `objects` is empty or a run of entries that each begin with a comma, otherwise the JSON does not
// parse. `fires` becomes the level's item count, not the number of fires placed.
std::string level(const std::string& objects, int fires = 2) {
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Level", "components": [{"type": "GameManager", "levelEnemies": )" +
           std::to_string(fires) + "}]}" + objects + "]}";
}

class FireTest : public ::testing::Test {
protected:
    FireTest() : t({}, MD_SOURCE_CONTENT) {}

    // The one frame run here already counts as an update, so a test's own step count is one behind
    // the water's.
    void start(const std::string& objects, int fires = 2) {
        t.load(level(objects, fires), "Level-3", 3);
        t.frames(1, kStep);
    }
    // Neither lookup is checked: the name must belong to an object of the loaded level that has a
    // FireCollision.
    FireCollision& fireAt(const std::string& name) { return *t->find(name)->get<FireCollision>(); }
    int score() { return GameManager::GM->enemiesDefeated; }

    test::TestEngine t;
};

}  // namespace

TEST_F(FireTest, TheJetTakesOnePointAnUpdateFromEveryFireItReachesHoweverManyDropsHit) {
    // The fires' boxes span x from -2.5 to -0.5 and from 0.5 to 2.5. The car's box, 0.6 m wide,
    // fits in the gap between them and the wall stands behind, so the jet also strikes things that
    // are not fires while the two are worn down.
    start(fire("FireA", -1.5f) + fire("FireB", 1.5f) +
          R"(, {"name": "Car", "position": [0, 1, 5], "components": [{"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "size": [0.6, 2, 1]}]},
              {"name": "Wall", "position": [0, 1, 9], "components": [{"type": "BoxCollider", "size": [20, 6, 1]}]})" +
          kJet);
    FireCollision& a = fireAt("FireA");
    FireCollision& b = fireAt("FireB");
    for (int step = 1; step <= 40; ++step) {
        int before = a.health;
        t.frames(1, kStep);
        // The drops that hit each fire differ in number from update to update, so equal health at
        // each step shows that the count of drops does not matter.
        EXPECT_EQ(a.health, b.health) << "step " << step;
        EXPECT_GE(before - a.health, 0);
        EXPECT_LE(before - a.health, 1);
    }
    // Water moves 60 x 0.02 = 1.2 m an update and has 4 m to go to the fires' front faces, so the
    // first hit comes at about the fourth update. Of the 41 updates so far, counting the one in
    // start(), about 38 are left.
    EXPECT_GE(100 - a.health, 38) << "the water reaches both fires in every update";

    // About 62 points are left at this point. The limit of 100 steps ends the loop if the water
    // stops wearing the fire down, and the assertion after it then fails.
    int steps = 0;
    while (!a.isDead && steps++ < 100) t.frames(1, kStep);
    ASSERT_TRUE(a.isDead && b.isDead);
    EXPECT_EQ(a.health, 0);
    EXPECT_FALSE(t->find("FireA")->get<BoxCollider>()->enabled());
    EXPECT_EQ(score(), 0) << "the report comes later";

    // The two runs close in on the 2 s delay of the report: nothing at 1.9 s, both points at 2.1
    // s.
    t.run(1.9, kStep);
    EXPECT_EQ(score(), 0);
    t.run(0.2, kStep);
    EXPECT_EQ(score(), 2);

    // The jet plays on the spent fires: nothing changes any more.
    t.run(5, kStep);
    EXPECT_EQ(a.health, 0);
    EXPECT_EQ(b.health, 0);
    EXPECT_EQ(score(), 2);
    EXPECT_NE(t->find("FireA"), nullptr) << "a spent fire stays in the scene";
}

TEST_F(FireTest, TheHundredthHitPutsTheFireOutAndItReportsTwoSecondsLater) {
    start(fire("Blaze", 0));
    FireCollision& f = fireAt("Blaze");
    GameObject& object = *t->find("Blaze");
    // A fire without a health field starts at 100, so 99 hits leave 1. Calling Damage() directly
    // leaves out the jet and its limit of one point an update.
    for (int i = 0; i < 99; ++i) f.Damage();
    EXPECT_EQ(f.health, 1);
    EXPECT_FALSE(f.isDead);
    EXPECT_TRUE(object.get<BoxCollider>()->enabled());
    EXPECT_TRUE(object.get<ParticleSystem>()->looping());

    f.Damage();
    EXPECT_TRUE(f.isDead);
    EXPECT_FALSE(object.get<BoxCollider>()->enabled());
    // The fire's own particle system comes first and its child's second, and both must have
    // stopped looping.
    ASSERT_EQ(f.pp.size(), 2u);
    for (auto& system : f.pp) EXPECT_FALSE(system->looping());
    EXPECT_EQ(f.pp[0].get(), object.get<ParticleSystem>());
    EXPECT_EQ(f.pp[1].get(), object.findChild("Smoke")->get<ParticleSystem>());

    f.Damage();
    EXPECT_EQ(f.health, 0) << "the 101st hit is ignored";

    t.run(1.95, kStep);
    EXPECT_EQ(score(), 0);
    t.run(0.1, kStep);
    EXPECT_EQ(score(), 1);
    // The flames finish their cycle and stop; no new one starts.
    t.run(1, kStep);
    // The flames' cycle lasts 1 s and it is now about 3 s since the last hit, so a cycle under way
    // then is over. Drops already in the air live 0.5 s more, which is why isPlaying() is checked
    // a second later.
    EXPECT_FALSE(object.get<ParticleSystem>()->isEmitting());
    t.run(1, kStep);
    EXPECT_FALSE(object.get<ParticleSystem>()->isPlaying());
    t.run(3, kStep);
    EXPECT_EQ(score(), 1);
}

TEST_F(FireTest, AFireSetToNoHealthGoesOutAtItsFirstHit) {
    // Zero and negative health do not count as dead at the start: it takes a hit to put the fire
    // out, and the report follows as usual. Each value gets an engine of its own, so the score
    // starts from 0.
    for (int health : {1, 0, -5}) {
        SCOPED_TRACE(health);
        test::TestEngine e({}, MD_SOURCE_CONTENT);
        e.load(level(fire("Blaze", 0, R"(, "health": )" + std::to_string(health) + R"(, "waitTime": 0.5)")), "Level-3",
               3);
        e.frames(1, kStep);
        FireCollision& f = *e->find("Blaze")->get<FireCollision>();
        EXPECT_FALSE(f.isDead);
        f.Damage();
        EXPECT_TRUE(f.isDead);
        e.run(0.45, kStep);
        EXPECT_EQ(GameManager::GM->enemiesDefeated, 0);
        e.run(0.1, kStep);
        EXPECT_EQ(GameManager::GM->enemiesDefeated, 1);
    }
}

TEST_F(FireTest, AFireGoesOutAndReportsOnceHoweverItIsPutOut) {
    // Silent has no item reporter. It must go out like the other fire and leave the score alone,
    // so the final score of 1 is Blaze's single report.
    start(fire("Blaze", 0) + fire("Silent", 5, "", false));
    FireCollision& f = fireAt("Blaze");
    f.Dead();
    f.Dead();  // a scene event after the water
    f.Damage();
    FireCollision& silent = fireAt("Silent");
    silent.health = 1;
    silent.Damage();
    EXPECT_TRUE(silent.isDead);
    // Five seconds is more than twice the delay, so a second report started by the repeated calls
    // would have arrived.
    t.run(5, kStep);
    EXPECT_EQ(score(), 1);
}

// ---- the periodic effect ---------------------------------------------------------------------

namespace {

// Height runs from 0 to 4 and back in 2 s, so a running animation shows as movement. A burst of 5
// s is two and a half loops: the first one ends near y = 4, which also tells a freeze from a
// return to the start.
const char* kSwirl = R"({"clips": {"Swirl": {"length": 2, "loop": true,
    "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]], [2, [0, 0, 0]]]}]}},
    "layers": [{"name": "Base", "states": [{"name": "Swirl", "clip": "Swirl"}]}]})";

// The animator's speed is 0 and Embers is off in the scene itself, so the level opens in the state
// that the effect has between bursts.
const char* kEffect = R"(, {"name": "Embers", "active": false},
    {"name": "Swirler", "position": [0, 0, 0], "components": [{"type": "Animator", "controller": "Swirl", "speed": 0}]},
    {"name": "Effects", "components": [{"type": "ParticlesControllers", "obj": "Embers", "animator": "Swirler"}]})";

// Embers starts switched off, so it is fetched with a lookup that also returns hidden objects.
GameObject& topLevel(test::TestEngine& t, const std::string& name) { return t.object(name); }

}  // namespace

TEST_F(FireTest, TheEffectShowsForFiveSecondsEveryThreeToSevenWithItsAnimationFrozenBetween) {
    // Gathers the pause lengths over all seeds. A pause and its burst take 8 to 12 s, so 40 s
    // gives three to five pauses a seed, and six seeds give at least 18 draws for five possible
    // lengths.
    std::set<int> pauses;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        test::TestEngine e({}, MD_SOURCE_CONTENT);
        AnimationSystem::of(e.engine()).controllers().add("Swirl", nlohmann::json::parse(kSwirl));
        // Seeded before the load, so that the draws made while the level starts are repeatable as
        // well.
        e->random().setSeed(seed);
        e.load(level(kEffect), "Level-3", 3);
        GameObject& embers = topLevel(e, "Embers");
        GameObject& swirler = *e->find("Swirler");
        Animator& animator = *swirler.get<Animator>();

        const float dt = 0.01f;
        bool shown = false;
        double changedAt = 0;
        float frozenY = swirler.transform().position().y;
        for (int i = 1; i <= 4000; ++i) {
            e.frames(1, dt);
            // Computed from the frame number instead of added up, so rounding errors do not grow
            // over 4000 frames.
            double now = i * static_cast<double>(dt);
            // Both conditions are needed: on the frame that switches the embers on the animation
            // may already have moved, and that frame is no longer part of the pause.
            if (!shown && !embers.activeSelf()) {
                EXPECT_FLOAT_EQ(swirler.transform().position().y, frozenY) << "frozen between bursts, at " << now;
            }
            if (embers.activeSelf() == shown) continue;
            shown = embers.activeSelf();
            double waited = now - changedAt;
            if (shown) {
                // The wait is measured in frames of 0.01 s, so it may be off by about one. It is
                // rounded to the second it stands for, and the 0.015 tolerance rejects waits that
                // are not whole.
                int whole = static_cast<int>(std::lround(waited));
                EXPECT_NEAR(waited, whole, 0.015) << now;
                EXPECT_GE(whole, 3);
                EXPECT_LE(whole, 7);
                pauses.insert(whole);
                EXPECT_EQ(animator.speed(), 1);
            } else {
                EXPECT_NEAR(waited, 5, 0.015) << now;
                EXPECT_EQ(animator.speed(), 0);
                // The height at the end of this burst is what the next pause must hold.
                frozenY = swirler.transform().position().y;
            }
            changedAt = now;
        }
    }
    EXPECT_EQ(pauses, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(FireTest, SwitchingTheEffectOffStopsItAndOnStartsItsWaitOver) {
    AnimationSystem::of(t.engine()).controllers().add("Swirl", nlohmann::json::parse(kSwirl));
    start(kEffect);
    GameObject& effects = *t->find("Effects");
    GameObject& embers = topLevel(t, "Embers");
    // Shorter than the shortest wait of 3 s, so the effect is switched off while still waiting.
    // The 30 s that follow would outlast any wait that kept running.
    t.run(2.5, kStep);
    effects.setActive(false);
    t.run(30, kStep);
    EXPECT_FALSE(embers.activeSelf());
    effects.setActive(true);
    t.run(2.9, kStep);
    EXPECT_FALSE(embers.activeSelf()) << "at least 3 s from the enabling";
    // This makes 7.1 s since the enabling, past the longest wait. A burst begun at the earliest
    // moment, 3 s, lasts until 8 s, so the embers are on here whatever wait was drawn.
    t.run(4.2, kStep);
    EXPECT_TRUE(embers.activeSelf()) << "at most 7 s from the enabling";
}
