// The sound as the player hears it, mixed into memory: volume falling with distance, pitch and
// the Doppler shift, pausing with the game while the UI and the music go on, the volume
// settings, the mute key and the window's focus, and voices let go when they are done.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/transform.h"
#include "engine/input/keys.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace md;
using md::test::Heard;
using md::test::listen;
using md::test::sineClip;
using md::test::TestEngine;

namespace {

// The ears at the origin looking along +z, and one source.
std::string earsAnd(const std::string& source) {
    // `source` is spliced into the Source object right after its name, so it must hold that
    // object's remaining fields, comma-separated and without enclosing braces; the text after it
    // closes the object, the list and the scene.
    return R"({"objects": [
        {"name": "Ears", "components": [{"type": "AudioListener"}]},
        {"name": "Source", )" +
           source + "}]}";
}

class AudioMixTest : public ::testing::Test {
protected:
    // The clips are added before a test loads its scene, because a source there starts its clip on
    // awake. At 440 Hz the 0.1 s blip holds 44 whole cycles. A failed ASSERT here keeps the test
    // body from running with a null `audio`.
    void SetUp() override {
        audio = AudioSystem::install(t.engine(), AudioOutput::Memory);
        ASSERT_NE(audio, nullptr);
        t->subsystem<SoundLibrary>()->add("tone", sineClip(440));
        t->subsystem<SoundLibrary>()->add("blip", sineClip(440, 0.1f));
    }
    // Looked up by name on every call and dereferenced unchecked, so a scene from earsAnd must be
    // loaded first.
    AudioSource& source() { return *t->find("Source")->get<AudioSource>(); }

    TestEngine t;
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(AudioMixTest, ABlastIsLouderNearThanFarAndFallsAsOneOverDistance) {
    // Only the distance is given in the table; the loop fills in rms, which is why it walks the
    // cases by reference.
    struct Case {
        float distance;
        float rms = 0;
    };
    Case cases[] = {{2}, {8}, {32}, {200}, {400}};
    for (Case& c : cases) {
        TestEngine e;
        AudioSystem::install(e.engine(), AudioOutput::Memory);
        e->subsystem<SoundLibrary>()->add("boom", sineClip(440));
        e.load(earsAnd(R"("position": [0, 0, )" + std::to_string(c.distance) +
                       R"(], "components": [{"type": "AudioSource", "clip": "boom", "maxDistance": 200}])"));
        // Six frames are 0.1 s, well inside the one-second clip, so its end never lowers the
        // loudness measured.
        c.rms = listen(e, 6).rms();
    }
    EXPECT_GT(cases[0].rms, 0.01f);
    // Stops before the last case: 400 m lies beyond maxDistance and should sound like 200 m, not
    // quieter. The steps 2 to 8 and 8 to 32 are also held to the ratio of 4; 32 to 200 is only
    // held to the order.
    for (size_t i = 1; i + 1 < std::size(cases); ++i) {
        EXPECT_GT(cases[i - 1].rms, cases[i].rms) << cases[i].distance << " m";
        // Four times as far, a quarter as loud.
        if (cases[i].distance <= 32) {
            EXPECT_NEAR(cases[i - 1].rms / cases[i].rms, 4.0f, 0.6f) << cases[i].distance;
        }
    }
    EXPECT_NEAR(cases[4].rms, cases[3].rms, cases[3].rms * 0.05f) << "the fall stops at maxDistance";
}

TEST_F(AudioMixTest, PitchAndTheDopplerShiftChangeWhatIsHeard) {
    t.load(earsAnd(R"("position": [0, 0, 40], "components": [{"type": "AudioSource", "clip": "tone", "loop": true}])"));
    // 20 frames are a third of a second, about 147 rising crossings at 440 Hz. One crossing more
    // or less shifts the result by 3 Hz, so the tolerance of 15 Hz allows for about five.
    Heard still = listen(t, 20);
    EXPECT_NEAR(still.hertz(), 440, 15);

    source().pitch = 1.5f;
    // The frame in which the pitch changes is dropped, so that the next measurement holds the new
    // pitch alone: 440 * 1.5 = 660.
    listen(t, 1);
    EXPECT_NEAR(listen(t, 20).hertz(), 660, 20);
    source().pitch = 1;

    // 30 m/s towards the ears, then away: about 440 * 343 / (343 -+ 30).
    struct Case {
        // Speed is in metres per second along z; with the ears at the origin and the source at z =
        // 40, a negative one brings it closer.
        const char* what;
        float speed;
        float hertz;
    };
    for (Case c : {Case{"coming", -30, 482}, Case{"going", 30, 405}}) {
        SCOPED_TRACE(c.what);
        source().transform().setPosition({0, 0, 40});
        listen(t, 2);  // the jump back is not a speed
        Heard moving;
        for (int i = 0; i < 20; ++i) {
            // The step assumes listen's default frame of 1/60 s: 30 m/s is 0.5 m a frame, so 20
            // frames take the source from 40 m to 30 m or 50 m. It moves before each single frame,
            // since a longer listen would hear it standing still.
            source().transform().setPosition(source().transform().position() + Vec3{0, 0, c.speed / 60});
            Heard frame = listen(t, 1);
            // The first two frames are left out while the new speed takes hold. A Heard gathered
            // by hand keeps its default sampleRate, and hertz() relies on that matching the
            // mixer's.
            if (i >= 2) moving.samples.insert(moving.samples.end(), frame.samples.begin(), frame.samples.end());
        }
        EXPECT_NEAR(moving.hertz(), c.hertz, 15);
    }

    // The same approach at 30 m/s that was heard near 482 Hz above must now stay at 440. The first
    // 20 frames are not measured; the source goes from 50 m to 40 m in them, then on to 30 m.
    source().dopplerLevel = 0;
    for (int i = 0; i < 20; ++i) {
        source().transform().setPosition(source().transform().position() + Vec3{0, 0, -0.5f});
        listen(t, 1);
    }
    Heard noDoppler;
    for (int i = 0; i < 20; ++i) {
        source().transform().setPosition(source().transform().position() + Vec3{0, 0, -0.5f});
        Heard frame = listen(t, 1);
        noDoppler.samples.insert(noDoppler.samples.end(), frame.samples.begin(), frame.samples.end());
    }
    EXPECT_NEAR(noDoppler.hertz(), 440, 15) << "dopplerLevel 0";
}

TEST_F(AudioMixTest, PauseHoldsTheGamesSoundsWhileTheUiAndTheMusicGoOn) {
    struct Case {
        const char* channel;
        bool heardWhilePaused;
    };
    for (Case c : {Case{"Effects", false}, Case{"Ui", true}, Case{"Music", true}}) {
        SCOPED_TRACE(c.channel);
        TestEngine e;
        AudioSystem::install(e.engine(), AudioOutput::Memory);
        e->subsystem<SoundLibrary>()->add("tone", sineClip(440));
        e.load(earsAnd(R"("position": [0, 0, 2], "components": [{"type": "AudioSource", "clip": "tone",
            "loop": true, "channel": ")" +
                       std::string(c.channel) + R"("}])"));
        EXPECT_GT(listen(e, 5).rms(), 0.01f);
        // Only game time stops; listen still runs frames of 1/60 s, so the mixer goes on producing
        // samples to measure.
        e->time().setTimeScale(0);
        listen(e, 1);  // the gain change rides over the first few samples
        float paused = listen(e, 10).rms();
        if (c.heardWhilePaused) EXPECT_GT(paused, 0.01f);
        else EXPECT_LT(paused, 1e-4f);
        EXPECT_TRUE(e->find("Source")->get<AudioSource>()->isPlaying()) << "paused is still playing";
        e->time().setTimeScale(1);
        EXPECT_GT(listen(e, 5).rms(), 0.01f) << "back after the pause";
    }
}

TEST_F(AudioMixTest, VolumeSettingsTheMuteKeyAndTheFocusScaleEverything) {
    // Not spatial, so distance plays no part and the settings alone change the loudness.
    t.load(earsAnd(R"("components": [{"type": "AudioSource", "clip": "tone", "loop": true, "spatial": false}])"));
    listen(t, 2);
    const float full = listen(t, 10).rms();
    // Everything below is compared with a share of `full`; were it zero, silence would pass every
    // check.
    ASSERT_GT(full, 0.01f);

    struct Case {
        const char* what;
        // `share` is the part of the full loudness that should remain. The source names no
        // channel, and the rows expect it to follow the effects volume and ignore the music
        // volume.
        float master, effects, music;
        float share;
    };
    const Case cases[] = {
        {"master at half", 0.5f, 1, 1, 0.5f},
        {"effects at a quarter", 1, 0.25f, 1, 0.25f},
        {"music does not touch effects", 1, 1, 0, 1},
        {"out of range reads as 0..1", 3, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all three volumes, so none carries over from the row before. In the last
        // row 3 reads as 1 and -1 as 0, giving 1 * 0 = 0.
        t->settings().setFloat(sound_settings::kMasterVolume, c.master);
        t->settings().setFloat(sound_settings::kEffectsVolume, c.effects);
        t->settings().setFloat(sound_settings::kMusicVolume, c.music);
        listen(t, 2);
        EXPECT_NEAR(listen(t, 10).rms(), full * c.share, full * 0.05f);
    }
    // Clears the volumes left by the last row, which would keep the tone silent through the mute
    // and focus checks.
    t->settings().deleteAll();

    t->input().queueKey(Key::M, true);
    listen(t, 3);
    EXPECT_LT(listen(t, 5).rms(), 1e-4f) << "M mutes";
    EXPECT_EQ(t->settings().getInt(sound_settings::kMuted), 1) << "and the choice is kept";
    // The key has to be released, with a frame run in between, for the second key down to count as
    // a new press.
    t->input().queueKey(Key::M, false);
    t.frames(1);
    t->input().queueKey(Key::M, true);
    listen(t, 3);
    EXPECT_NEAR(listen(t, 5).rms(), full, full * 0.05f) << "M again unmutes";

    t->input().queueFocus(false);
    listen(t, 2);
    EXPECT_LT(listen(t, 5).rms(), 1e-4f) << "the window lost the focus";
    t->input().queueFocus(true);
    listen(t, 2);
    EXPECT_NEAR(listen(t, 5).rms(), full, full * 0.05f) << "and has it back";
}

TEST_F(AudioMixTest, VoicesEndWithTheirClipOrTheirSourceButOneShotsFinish) {
    t.load(earsAnd(R"("position": [0, 0, 2], "components": [{"type": "AudioSource", "clip": "blip"}])"));
    EXPECT_TRUE(source().isPlaying()) << "plays on awake";
    listen(t, 12);  // 0.2 s: the 0.1 s clip is over
    EXPECT_FALSE(source().isPlaying());
    // The finished voice must be gone, not merely silent.
    EXPECT_EQ(audio->voiceCount(), 0u);

    AudioSource& blip = source();
    // The main clip and the one-shot get a voice each, hence two.
    blip.Play();
    blip.PlayOneShot("tone");
    EXPECT_EQ(audio->voiceCount(), 2u);
    blip.gameObject().setActive(false);
    EXPECT_FALSE(blip.isPlaying()) << "switched off, the main clip stops";
    EXPECT_GT(listen(t, 10).rms(), 0.01f) << "the one-shot goes on";
    // With the 10 frames before, this makes 70 frames or 1.17 s, past the end of the one-second
    // tone.
    listen(t, 60);
    EXPECT_EQ(audio->voiceCount(), 0u);

    blip.gameObject().setActive(true);
    blip.PlayOneShot("no such clip");
    auto warnings = t.log().messages(LogLevel::Warning);
    // Fatal on failure, because the next line reads the first element. rfind from position 0
    // checks only how the message begins, so more text may follow.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("PlayOneShot on Source: unknown sound \"no such clip\"", 0), 0u) << warnings[0];
}

TEST_F(AudioMixTest, ASilentLoopComesBackWhereItWouldHaveBeenAndASilentClipStillEnds) {
    // The memory mixer leaves a loop at volume 0 out of its mix. Turned up again after 50 frames
    // (0.83 s into the 1 s tone, not a whole number of loops) it must sound as one that played
    // all along.
    auto heardAfterTurningUp = [](float quietVolume) {
        // Both runs take the same steps in an engine of their own and differ only in the quiet
        // volume, so their samples can be compared one by one.
        TestEngine e;
        AudioSystem::install(e.engine(), AudioOutput::Memory);
        e->subsystem<SoundLibrary>()->add("tone", sineClip(440));
        e.load(
            earsAnd(R"("position": [0, 0, 2], "components": [{"type": "AudioSource", "clip": "tone", "loop": true}])"));
        AudioSource& s = *e->find("Source")->get<AudioSource>();
        s.volume = quietVolume;
        // 50 frames are 366.67 cycles of 440 Hz. A loop that restarted from its beginning would be
        // a third of a cycle out of step, and the difference would be about 1.7 times as loud as
        // the tone itself.
        listen(e, 50);
        s.volume = 1;
        listen(e, 5);  // the volume's own ramp
        return listen(e, 10);
    };
    const Heard allAlong = heardAfterTurningUp(1), cameBack = heardAfterTurningUp(0);
    ASSERT_EQ(allAlong.samples.size(), cameBack.samples.size());
    Heard difference;
    for (size_t i = 0; i < allAlong.samples.size(); ++i)
        difference.samples.push_back(allAlong.samples[i] - cameBack.samples[i]);
    EXPECT_GT(cameBack.rms(), 0.01f);
    // A tenth of the loudness leaves room for a shift of about a sixtieth of a cycle.
    EXPECT_LT(difference.rms(), 0.1f * allAlong.rms()) << "in step with the loop that played all along";

    // A fresh engine: each memory mixer makes its own context the library's current one.
    TestEngine e;
    AudioSystem::install(e.engine(), AudioOutput::Memory);
    e->subsystem<SoundLibrary>()->add("blip", sineClip(440, 0.1f));
    e.load(earsAnd(R"("position": [0, 0, 2], "components": [{"type": "AudioSource", "clip": "blip", "volume": 0}])"));
    AudioSource& blip = *e->find("Source")->get<AudioSource>();
    EXPECT_TRUE(blip.isPlaying());
    listen(e, 12);  // 0.2 s: the 0.1 s clip is over, heard or not
    EXPECT_FALSE(blip.isPlaying());
}
