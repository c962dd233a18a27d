// The engine's small sound components and hooks: an impact as loud as the hit was hard, a
// sound that follows its particle system, and the click of every button that does something,
// heard while the game is paused.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/impact_sound.h"
#include "engine/audio/sound_library.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collision.h"
#include "engine/ui/button.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace md;
using md::test::listen;
using md::test::sineClip;
using md::test::TestEngine;

namespace {

class SoundComponentsTest : public ::testing::Test {
protected:
    // Clips come before any scene, so that the names in the scenes below are known when they load.
    // The lengths differ on purpose: the waits in the tests are chosen to outlast a clip or to end
    // before it does.
    void SetUp() override {
        audio = AudioSystem::install(t.engine(), AudioOutput::Memory);
        ASSERT_NE(audio, nullptr);
        t->subsystem<SoundLibrary>()->add("thud", sineClip(300, 0.5f));
        t->subsystem<SoundLibrary>()->add("ui_click", sineClip(2000, 0.05f));
        t->subsystem<SoundLibrary>()->add("hiss", sineClip(1000));
    }

    TestEngine t;
    AudioSystem* audio = nullptr;
};

// Only the part of the velocity along the normal should count as the hit. With the default normal
// pointing up that is the y component, and x stands for sliding along the surface.
Collision hit(Vec3 relativeVelocity, Vec3 normal = {0, 1, 0}) {
    Collision c;
    c.point = {0, 0, 3};
    c.normal = normal;
    c.relativeVelocity = relativeVelocity;
    return c;
}

}  // namespace

TEST_F(SoundComponentsTest, AnImpactIsAsLoudAsTheHitWasHard) {
    t.load(R"({"objects": [{"name": "Crate", "components": [
        {"type": "ImpactSound", "clip": "thud", "minSpeed": 2, "fullSpeed": 14, "cooldown": 0.15}]}]})");
    ImpactSound& impact = *t->find("Crate")->get<ImpactSound>();
    struct Case {
        const char* what;
        Collision contact;
        float heard = 0;
    };
    // Along the normal these hits have speeds of 1.5, 0.5, 4, 14 and 30. The first two are below
    // minSpeed 2, although the scrape moves at 20 overall, and the last is above fullSpeed 14.
    Case cases[] = {
        {"a touch below minSpeed", hit({0, -1.5f, 0})},
        {"a scrape along the surface", hit({20, -0.5f, 0})},
        {"a knock", hit({0, -4, 0})},
        {"a crash", hit({0, -14, 0})},
        {"harder than fullSpeed", hit({3, -30, 0})},
    };
    for (Case& c : cases) {
        // The contact is handed straight to the component, so the test does not depend on how a
        // physics step would report it.
        impact.onCollisionEnter(c.contact);
        c.heard = listen(t, 6).rms();
        // With the six frames before, 0.6 s go by: more than the 0.5 s clip and the 0.15 s
        // cool-down, so no case is muffled by or mixed with the one before.
        listen(t, 30);  // the clip dies away, the cool-down passes
    }
    EXPECT_LT(cases[0].heard, 1e-4f) << cases[0].what;
    EXPECT_LT(cases[1].heard, 1e-4f) << cases[1].what;
    EXPECT_GT(cases[2].heard, 1e-3f) << cases[2].what;
    EXPECT_GT(cases[3].heard, cases[2].heard * 2) << cases[3].what;
    // Loudness stops growing at fullSpeed, so 30 sounds like 14.
    EXPECT_NEAR(cases[4].heard, cases[3].heard, cases[3].heard * 0.05f) << cases[4].what;
    // The stored speed is not held to fullSpeed, and the sideways 3 does not enter it: the full
    // length would be about 30.15.
    EXPECT_NEAR(impact.lastHitSpeed(), 30, 1e-3f) << "the speed along the normal";

    // A rattle of contacts sounds once.
    impact.onCollisionEnter(hit({0, -10, 0}));
    // No frame runs between the two calls, so the second falls inside the cool-down and adds no
    // voice.
    impact.onCollisionEnter(hit({0, -10, 0}));
    EXPECT_EQ(audio->voiceCount(), 1u);
}

TEST_F(SoundComponentsTest, AnEmitterSoundPlaysWhileItsParticleSystemEmits) {
    // playOnAwake is off, so the source does not start by itself and a playing voice shows that
    // EmitterSound started it. The loop keeps it from ending before the emitter does.
    t.load(R"({"objects": [{"name": "Fire", "components": [
        {"type": "ParticleSystem", "rateOverTime": 20},
        {"type": "AudioSource", "clip": "hiss", "loop": true, "playOnAwake": false, "spatial": false},
        {"type": "EmitterSound"}]}]})");
    GameObject& fire = *t->find("Fire");
    t.frames(2);
    EXPECT_TRUE(fire.get<AudioSource>()->isPlaying());
    fire.get<ParticleSystem>()->stop();  // put out
    // The sound follows the particle system during frames, not inside stop() or play(), so each
    // change is given two frames before it is checked.
    t.frames(2);
    EXPECT_FALSE(fire.get<AudioSource>()->isPlaying());
    EXPECT_LT(listen(t, 5).rms(), 1e-4f);
    fire.get<ParticleSystem>()->play();
    t.frames(2);
    EXPECT_TRUE(fire.get<AudioSource>()->isPlaying());

    // Its partners belong on its object: a scene without them is refused.
    EXPECT_FALSE(t->loadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [{"name": "Lonely",
        "components": [{"type": "EmitterSound"}]}]})")));
    ASSERT_FALSE(t->contentErrors().empty());
    EXPECT_NE(t->contentErrors()[0].message.find("needs an AudioSource"), std::string::npos);
}

TEST_F(SoundComponentsTest, EveryButtonThatDoesSomethingClicksEvenWhileThePauseHoldsTheGame) {
    // Resume's only action sets the button itself to interactable. It counts as doing something
    // without changing anything the test looks at, while Pedal has no action at all.
    t.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Resume", "components": [{"type": "Button",
            "onClick": [{"target": "Resume", "type": "Button", "op": "setInteractable", "arg": true}]}]},
        {"name": "Pedal", "components": [{"type": "Button"}]}]}]})");
    t->time().setTimeScale(0);
    struct Case {
        const char* button;
        size_t voices;
    };
    // Pedal comes first because both share one engine: after Resume its voice would still be
    // counted and the expected 0 would fail.
    for (Case c : {Case{"Pedal", 0}, Case{"Resume", 1}}) {
        SCOPED_TRACE(c.button);
        Button& b = *t->find(c.button)->get<Button>();
        b.onPointerDown({});
        b.onPointerUp({}, true);
        EXPECT_EQ(audio->voiceCount(), c.voices);
        if (c.voices) {
            // Two frames are enough and stay inside the click, which lasts 0.05 s or three frames.
            EXPECT_GT(listen(t, 2).rms(), 1e-3f) << "heard while paused";
        }
    }
}
