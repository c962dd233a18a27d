// The mixer on OpenAL Soft: the only file that includes its headers. A memory mixer is a
// loopback device (ALC_SOFT_loopback), which mixes when asked instead of on a thread of its own,
// so a headless run hears exactly the frames it ran.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/audio/audio_mixer.h"

namespace md {
namespace {

constexpr int kMemorySampleRate = 44100;
// Voices beyond this are refused: the oldest sounds matter more than one more blast.
constexpr size_t kMaxVoices = 64;
constexpr float kMinPitch = 0.05f, kMaxPitch = 8.0f;

// OpenAL's axes are right-handed; ours are left-handed with +z forward. Mirroring z maps one
// onto the other, with +x still to the right.
void toAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlMixer final : public AudioMixer {
public:
    OpenAlMixer(ALCdevice* device, ALCcontext* context, bool memory, LPALCRENDERSAMPLESSOFT render)
        : device_(device), context_(context), memory_(memory), renderSamples_(render) {
        alcMakeContextCurrent(context_);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        ALCint rate = 0;
        alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
        sampleRate_ = rate > 0 ? rate : kMemorySampleRate;
    }

    ~OpenAlMixer() override {
        for (auto& [id, source] : voices_) alDeleteSources(1, &source.name);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenAlMixer(const OpenAlMixer&) = delete;
    OpenAlMixer& operator=(const OpenAlMixer&) = delete;

    VoiceId start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override {
        if (!clip || clip->samples.empty() || voices_.size() >= kMaxVoices) return 0;
        ALuint buffer = bufferFor(clip);
        if (!buffer) return 0;
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        apply(source, settings);
        alSourcePlay(source);
        VoiceId id = ++lastId_;
        voices_[id] = Voice{source};
        return id;
    }

    void update(VoiceId voice, const VoiceSettings& settings) override {
        if (auto it = voices_.find(voice); it != voices_.end()) apply(it->second.name, settings);
    }

    void setPaused(VoiceId voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        ALint state = 0;
        alGetSourcei(it->second.name, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(it->second.name);
        if (!paused && state == AL_PAUSED) alSourcePlay(it->second.name);
    }

    void stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second.name);
        alDeleteSources(1, &it->second.name);
        voices_.erase(it);
    }

    bool finished(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return true;
        ALint state = 0;
        alGetSourcei(it->second.name, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    void setListener(const ListenerPose& pose) override {
        ALfloat position[3], velocity[3], orientation[6];
        toAl(pose.position, position);
        toAl(pose.velocity, velocity);
        toAl(pose.forward, orientation);
        toAl(pose.up, orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_VELOCITY, velocity);
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::max(pose.gain, 0.0f));
    }

    bool mixesInMemory() const override { return memory_; }
    int sampleRate() const override { return sampleRate_; }

    void render(std::vector<float>& out, int frames) override {
        out.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
        if (!memory_ || frames <= 0) return;
        renderSamples_(device_, out.data(), frames);
    }

private:
    struct Voice {
        ALuint name = 0;
    };
    struct Buffer {
        ALuint name = 0;
        std::shared_ptr<const AudioClip> clip;  // kept while its buffer lives
    };

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.name;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * 2),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = Buffer{buffer, clip};
        return buffer;
    }

    static void apply(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, std::max(s.gain, 0.0f));
        alSourcef(source, AL_PITCH, std::clamp(s.pitch, kMinPitch, kMaxPitch));
        alSourcei(source, AL_LOOPING, s.looping ? AL_TRUE : AL_FALSE);
        if (s.spatial) {
            ALfloat position[3], velocity[3];
            toAl(s.position, position);
            toAl(s.velocity, velocity);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, position);
            alSourcefv(source, AL_VELOCITY, velocity);
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
            alSourcef(source, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
            alSourcef(source, AL_ROLLOFF_FACTOR, 1);
        } else {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSource3f(source, AL_VELOCITY, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool memory_;
    LPALCRENDERSAMPLESSOFT renderSamples_;
    int sampleRate_ = kMemorySampleRate;
    VoiceId lastId_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
};

std::unique_ptr<AudioMixer> openMemoryMixer(std::string& problem) {
    // Left to itself, the library probes the machine's sound systems the first time any device
    // is opened, loopback included: it connects to a sound server if there is one, starts its
    // threads, and prints what it could not open. A run that only mixes in memory needs none of
    // that, so it asks for the silent backend, unless the environment chose one already. (Read
    // once, at the library's first call; a process that opened a real device first keeps it.)
    setenv("ALSOFT_DRIVERS", "null", 0);  // NOLINT(concurrency-mt-unsafe): before the library starts threads
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        problem = "the sound library cannot mix into memory (no ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) {
        problem = "the sound library's loopback device cannot be opened";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kMemorySampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        problem = "the sound library cannot mix stereo floats in memory";
        return nullptr;
    }
    return std::make_unique<OpenAlMixer>(device, context, true, render);
}

std::unique_ptr<AudioMixer> openDeviceMixer(std::string& problem) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        problem = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        problem = "the sound device refused a context";
        return nullptr;
    }
    return std::make_unique<OpenAlMixer>(device, context, false, nullptr);
}

}  // namespace

std::unique_ptr<AudioMixer> openAudioMixer(AudioOutput output, std::string& problem) {
    return output == AudioOutput::Memory ? openMemoryMixer(problem) : openDeviceMixer(problem);
}

}  // namespace md
