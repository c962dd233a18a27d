#pragma once
// The engine's sound: the voices of the playing AudioSources, the listener, the volume
// settings, the mute key, the click of the UI's buttons, and pausing with the game.
//
// Each frame (at the UI's animation step, after every script moved things) it places each voice
// where its source is now, with the speed it moved at for the Doppler shift, and sets its
// volume: the source's volume times its channel's setting, and over all of them the master
// volume, which is 0 while muted or while the window has lost the focus. While the time scale
// is 0 the Effects channel holds still; the UI and the music go on. A memory mixer then mixes
// exactly the frame's real time into `lastMix()`, so headless runs exercise the whole mix (a
// looping voice at volume 0 is held out of it until it is turned up; see openal_mixer.cpp).
//
// Settings (floats 0..1, default 1; the mute an int 0/1, default 0), read every frame, so a
// settings screen that writes them is heard at once:
//   "MasterVolume", "MusicVolume", "EffectsVolume", "SoundMuted" (M toggles and stores it).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace md {

class AudioListener;

namespace sound_settings {
constexpr const char* kMasterVolume = "MasterVolume";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kMuted = "SoundMuted";
}  // namespace sound_settings

class AudioSystem : public Subsystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioMixer> mixer);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Adds sound to the engine. A device that cannot be opened is said in one log line and the
    // game goes on mixing in memory, unheard; null only when the sound library cannot mix at all.
    static AudioSystem* install(Engine& engine, AudioOutput output);
    static AudioSystem* of(const Engine& engine) { return engine.subsystem<AudioSystem>(); }

    // For AudioSource.
    void play(AudioSource& source);
    void stop(AudioSource& source);
    void playOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale);
    bool isPlaying(const AudioSource& source) const;
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    // A clip played once at a place in the world, on the Effects channel (an impact).
    void playAt(const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume, float minDistance,
                float maxDistance);
    // A clip heard as it is on the UI channel, once (a button's click).
    void playUi(const std::shared_ptr<const AudioClip>& clip, float volume = 1);
    // The clip every clicked button plays ("" for none); content/sounds/ui_click.wav by default.
    void setClickSound(std::string name) { clickSound_ = std::move(name); }

    bool muted() const;
    void setMuted(bool on);
    // A channel's volume setting times the master volume (0 while muted).
    float channelVolume(AudioChannel channel) const;
    size_t voiceCount() const { return voices_.size(); }
    bool mixesInMemory() const { return mixer_->mixesInMemory(); }
    int sampleRate() const { return mixer_->sampleRate(); }
    // The last frame's mix, interleaved stereo (memory mixer only; empty otherwise).
    const std::vector<float>& lastMix() const { return mix_; }

    void afterInput() override;
    void animate(float dt, float unscaledDt) override;

private:
    struct Voice {
        VoiceId id = 0;
        Handle<AudioSource> source;
        bool main = false;  // the source's own clip, not a one-shot
        AudioChannel channel = AudioChannel::Effects;
        float volumeScale = 1;
        VoiceSettings settings;
        bool paused = false;
    };
    Voice* mainVoiceOf(const AudioSource& source);
    VoiceSettings settingsFor(const AudioSource& source, float volumeScale, bool main) const;
    void placeListener(float dt);
    void updateVoice(Voice& voice, float dt, bool gamePaused);
    void clicked();
    void mixFrame(float unscaledDt);

    Engine& engine_;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<Voice> voices_;
    std::vector<Handle<AudioListener>> listeners_;
    Vec3 listenerLast_;
    bool listenerPlaced_ = false;
    std::string clickSound_ = "ui_click";
    std::vector<float> mix_;
    double owedFrames_ = 0;  // fractions of a sample frame carried to the next mix
};

}  // namespace md
