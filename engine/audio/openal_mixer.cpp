// The mixer on OpenAL Soft: the only file that includes its headers. A memory mixer is a
// loopback device (ALC_SOFT_loopback), which mixes when asked instead of on a thread of its own,
// so a headless run hears exactly the frames it ran.
//
// The audio system sends every voice's settings every frame; only what changed reaches the
// library, whose every call takes its lock and queues an update of the voice. A memory mixer also
// leaves out of the mix a looping voice at volume 0 (an engine's skid loop while it grips): it is
// held, and when it is heard again it goes on where it would have been by then. A loop never
// ends, so holding it changes nothing the game can see, and nothing anyone can hear.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
        Voice v;
        v.name = source;
        v.clipSeconds = clip->sampleRate > 0 ? static_cast<double>(clip->frames()) / clip->sampleRate : 0;
        apply(v, settings);
        alSourcePlay(source);
        VoiceId id = ++lastId_;
        voices_[id] = v;
        return id;
    }

    void update(VoiceId voice, const VoiceSettings& settings) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Voice& v = it->second;
        apply(v, settings);
        const bool unheard = memory_ && settings.looping && !(settings.gain > 0);
        // Held only once a mix has faded it out, so that going quiet sounds as it did.
        if (unheard && v.mixedSilent && !v.held) hold(v);
        if (!unheard && v.held) release(v);
    }

    void setPaused(VoiceId voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Voice& v = it->second;
        v.paused = paused;
        if (v.held) return;  // paused in the library already; release() plays it or not
        ALint state = 0;
        alGetSourcei(v.name, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.name);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.name);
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
        if (listenerSet_ && samePose(pose, listener_)) return;
        listener_ = pose;
        listenerSet_ = true;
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
        mixedFrames_ += frames;
        for (auto& [id, v] : voices_) v.mixedSilent = v.applied.looping && !(v.applied.gain > 0);
    }

private:
    struct Voice {
        ALuint name = 0;
        double clipSeconds = 0;
        VoiceSettings applied;  // what the library has
        bool everApplied = false;
        bool paused = false;       // by the game
        bool mixedSilent = false;  // the last mix had it at volume 0
        bool held = false;         // a silent loop left out of the mix
        ALfloat heldOffset = 0;    // seconds into the clip where it was held
        int64_t heldAt = 0;        // mixedFrames_ then
    };

    void hold(Voice& v) {
        alGetSourcef(v.name, AL_SEC_OFFSET, &v.heldOffset);
        alSourcePause(v.name);
        v.heldAt = mixedFrames_;
        v.held = true;
    }

    // On where the loop would be had it been mixed all along (at the pitch it has now; the
    // Doppler shift of a silent voice is not worth following).
    void release(Voice& v) {
        v.held = false;
        if (v.clipSeconds > 0 && sampleRate_ > 0) {
            const double heldFor = static_cast<double>(mixedFrames_ - v.heldAt) / sampleRate_;
            const double advanced = heldFor * std::clamp(v.applied.pitch, kMinPitch, kMaxPitch);
            const double at = std::fmod(static_cast<double>(v.heldOffset) + advanced, v.clipSeconds);
            alSourcef(v.name, AL_SEC_OFFSET, static_cast<ALfloat>(at));
        }
        if (!v.paused) alSourcePlay(v.name);
    }

    static bool samePose(const ListenerPose& a, const ListenerPose& b) {
        return a.position == b.position && a.velocity == b.velocity && a.forward == b.forward && a.up == b.up &&
               a.gain == b.gain;
    }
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

    // Sends what differs from what the voice has.
    static void apply(Voice& v, const VoiceSettings& s) {
        const ALuint source = v.name;
        const VoiceSettings& was = v.applied;
        const bool all = !v.everApplied;
        if (all || s.gain != was.gain) alSourcef(source, AL_GAIN, std::max(s.gain, 0.0f));
        if (all || s.pitch != was.pitch) alSourcef(source, AL_PITCH, std::clamp(s.pitch, kMinPitch, kMaxPitch));
        if (all || s.looping != was.looping) alSourcei(source, AL_LOOPING, s.looping ? AL_TRUE : AL_FALSE);
        const bool placement = all || s.spatial != was.spatial;
        if (s.spatial) {
            if (placement) alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            if (placement || !(s.position == was.position)) {
                ALfloat position[3];
                toAl(s.position, position);
                alSourcefv(source, AL_POSITION, position);
            }
            if (placement || !(s.velocity == was.velocity)) {
                ALfloat velocity[3];
                toAl(s.velocity, velocity);
                alSourcefv(source, AL_VELOCITY, velocity);
            }
            if (placement || s.minDistance != was.minDistance)
                alSourcef(source, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
            if (placement || s.minDistance != was.minDistance || s.maxDistance != was.maxDistance)
                alSourcef(source, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
            if (placement) alSourcef(source, AL_ROLLOFF_FACTOR, 1);
        } else if (placement) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSource3f(source, AL_VELOCITY, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
        v.applied = s;
        v.everApplied = true;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool memory_;
    LPALCRENDERSAMPLESSOFT renderSamples_;
    int sampleRate_ = kMemorySampleRate;
    VoiceId lastId_ = 0;
    int64_t mixedFrames_ = 0;  // sample frames rendered so far
    ListenerPose listener_;
    bool listenerSet_ = false;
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
    // No effect sends: the game puts no voice through an effect, and the library would still
    // work out each voice's sends for every mix (4% of it, for nothing heard).
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kMemorySampleRate,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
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
