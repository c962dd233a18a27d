#pragma once
// Listening to the memory mixer in tests: test tones as clips, and the loudness and pitch of
// what the audio system mixed over some frames.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "tests/support/test_engine.h"

namespace md::test {

// One second of a sine at `hz` (whole cycles, so it loops cleanly), mono, 22050 Hz.
inline AudioClip sineClip(float hz, float seconds = 1, float amplitude = 0.5f) {
    AudioClip clip;
    clip.sampleRate = 22050;
    size_t n = static_cast<size_t>(seconds * static_cast<float>(clip.sampleRate));
    clip.samples.resize(n);
    for (size_t i = 0; i < n; ++i)
        clip.samples[i] = static_cast<int16_t>(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / clip.sampleRate));
    return clip;
}

// What the mixer made over some frames, both channels interleaved.
struct Heard {
    std::vector<float> samples;
    int sampleRate = 44100;

    float rms() const {
        double sum = 0;
        for (float s : samples) sum += static_cast<double>(s) * s;
        return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    // The left channel's frequency from its rising zero crossings; good enough for one tone.
    float hertz() const {
        int rises = 0;
        for (size_t i = 2; i < samples.size(); i += 2)
            if (samples[i - 2] < 0 && samples[i] >= 0) ++rises;
        double seconds = static_cast<double>(samples.size()) / 2 / sampleRate;
        return seconds > 0 ? static_cast<float>(rises / seconds) : 0.0f;
    }
};

// Runs `frames` frames and collects every sample mixed meanwhile.
inline Heard listen(TestEngine& t, int frames, float dt = 1.0f / 60) {
    Heard heard;
    AudioSystem* audio = AudioSystem::of(t.engine());
    heard.sampleRate = audio->sampleRate();
    for (int i = 0; i < frames; ++i) {
        t.frames(1, dt);
        heard.samples.insert(heard.samples.end(), audio->lastMix().begin(), audio->lastMix().end());
    }
    return heard;
}

}  // namespace md::test
