#pragma once
// The mixer behind the audio system: voices that play clips, placed in the world or not, and
// the listener. This is the whole of what the engine asks of the sound library underneath
// (openal_mixer.cpp is the one implementation); nothing above it sees the library's types.
//
// A mixer either plays on the machine's sound device, which mixes by itself, or mixes into
// memory when asked (`render`), for runs without sound hardware and for tests that listen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"

namespace md {

enum class AudioOutput {
    Device,  // the machine's default sound device
    Memory,  // no device: the mix is made in memory, a frame's worth at a time
};

struct VoiceSettings {
    float gain = 1;   // 0..1
    float pitch = 1;  // playback speed, > 0
    bool looping = false;
    bool spatial = true;      // placed in the world; else heard as it is, at the listener
    Vec3 position;            // world space (engine axes), for a spatial voice
    Vec3 velocity;            // metres per second, for the Doppler shift
    float minDistance = 1;    // full volume within; then volume falls as minDistance / distance
    float maxDistance = 500;  // the fall stops here
};

struct ListenerPose {
    Vec3 position;
    Vec3 velocity;
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    float gain = 1;  // over everything
};

using VoiceId = uint32_t;  // 0: none

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // A new voice playing `clip` from its start; 0 when every voice is taken.
    virtual VoiceId start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void stop(VoiceId voice) = 0;
    // A voice that is not looping has played to its end (or was never there).
    virtual bool finished(VoiceId voice) const = 0;
    virtual void setListener(const ListenerPose& pose) = 0;

    virtual bool mixesInMemory() const = 0;
    virtual int sampleRate() const = 0;
    // Mixes the next `frames` stereo frames into `out` (interleaved left, right; floats in -1..1).
    // Only a memory mixer does anything; a device mixes on its own.
    virtual void render(std::vector<float>& out, int frames) = 0;
};

// The OpenAL Soft mixer; null with `problem` saying why when it cannot be opened.
std::unique_ptr<AudioMixer> openAudioMixer(AudioOutput output, std::string& problem);

}  // namespace md
