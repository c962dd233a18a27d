/*
 * Keeps a list of playing voices and brings each in line with its source once a frame. Sources,
 * placed sounds and button clicks add voices through the mixer. The frame step first drops the
 * voices that are done, then places the listener, updates the remaining voices and, with a memory
 * mixer, renders the frame's samples. Voices refer to their sources by handle, so a one-shot can
 * outlive the source that began it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_library.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/input/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace md {
namespace {

// A move faster than this in one frame is a jump (a respawn, a new scene), not a speed to
// shift the pitch by.
constexpr float kTeleportSpeed = 150;

// A missing key reads as full volume, and values outside 0..1 are clamped: 1.4 counts as 1.
float setting(const Settings& s, const char* key) { return std::clamp(s.getFloat(key, 1.0f), 0.0f, 1.0f); }

// Without elapsed time there is no speed, so the result is zero. A move of 2 m in 0.02 s gives 100
// and is kept; 4 m gives 200, which counts as a jump and becomes zero.
Vec3 velocityOf(Vec3 from, Vec3 to, float dt) {
    if (dt <= 0) return {};
    Vec3 v = (to - from) * (1.0f / dt);
    return v.length() > kTeleportSpeed ? Vec3{} : v;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioMixer> mixer)
    : engine_(engine), mixer_(std::move(mixer)) {
    // The UI system is looked up only here, so one installed later would get no click listener
    // from this system.
    if (UiSystem* ui = UiSystem::of(engine_)) ui->setClickListener([this](Button&) { clicked(); });
}

// The UI system, installed first, is gone by now (subsystems go in order), so its listener is
// left as it is: nothing clicks during the teardown.
AudioSystem::~AudioSystem() {
    // The mixer is a member, so it is destroyed only after this body and can still take the calls.
    for (Voice& v : voices_) mixer_->stop(v.id);
}

AudioSystem* AudioSystem::install(Engine& engine, AudioOutput output) {
    std::string problem;
    auto mixer = openAudioMixer(output, problem);
    // Only a device request has something to fall back to; a failed memory request goes straight
    // to the warning below.
    if (!mixer && output == AudioOutput::Device) {
        engine.log().info("sound: " + problem + "; playing silently");
        mixer = openAudioMixer(AudioOutput::Memory, problem);
    }
    if (!mixer) {
        engine.log().warning("sound: " + problem + "; no sound");
        return nullptr;
    }
    auto system = std::make_unique<AudioSystem>(engine, std::move(mixer));
    AudioSystem* raw = system.get();
    engine.addSubsystem(std::move(system));
    return raw;
}

// ---- sources -------------------------------------------------------------------------------------

AudioSystem::Voice* AudioSystem::mainVoiceOf(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.main && v.source.get() == &source) return &v;
    return nullptr;
}

// Velocity is left at its default, because it needs the previous position, which updateVoice has.
// A volume of 0.5, a scale of 0.8 and a channel volume of 0.5 give a gain of 0.2; a negative
// source volume counts as 0. A one-shot does not loop even when its source does.
VoiceSettings AudioSystem::settingsFor(const AudioSource& source, float volumeScale, bool main) const {
    VoiceSettings s;
    s.gain = std::max(source.volume, 0.0f) * volumeScale * channelVolume(source.channel);
    s.pitch = source.pitch;
    s.looping = main && source.loop;
    s.spatial = source.spatial;
    s.position = source.transform().position();
    s.minDistance = source.minDistance;
    s.maxDistance = source.maxDistance;
    return s;
}

void AudioSystem::play(AudioSource& source) {
    // Stopping first keeps a source to one main voice. It also comes before the clip check, so
    // playing a source without a clip silences it.
    stop(source);
    if (!source.clip) return;
    Voice v;
    v.source = Handle<AudioSource>(&source);
    v.main = true;
    v.channel = source.channel;
    v.settings = settingsFor(source, 1, true);
    v.id = mixer_->start(source.clip.shared(), v.settings);
    // An id of 0 means that every voice was taken: the sound is dropped and not tried again.
    if (v.id) voices_.push_back(v);
}

void AudioSystem::stop(AudioSource& source) {
    // One match is enough, since play keeps one main voice per source; returning right after the
    // erase also means the shifted list is not walked further.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].main && voices_[i].source.get() == &source) {
            mixer_->stop(voices_[i].id);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Nothing is stopped here and main stays false, so one-shots overlap freely and stop passes them
// by.
void AudioSystem::playOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    Voice v;
    v.source = Handle<AudioSource>(&source);
    v.channel = source.channel;
    v.volumeScale = volumeScale;
    v.settings = settingsFor(source, volumeScale, false);
    v.id = mixer_->start(clip, v.settings);
    if (v.id) voices_.push_back(v);
}

// A voice that has run out stays listed until the next animate, so being in the list is not enough
// and the mixer is asked as well.
bool AudioSystem::isPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.main && v.source.get() == &source) return !mixer_->finished(v.id);
    return false;
}

// The voice gets no source, so updateVoice treats it like one whose source is gone: it stays where
// it was put, while its gain goes on following the effects volume.
void AudioSystem::playAt(const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume, float minDistance,
                         float maxDistance) {
    if (!clip) return;
    Voice v;
    v.volumeScale = volume;
    v.settings.position = position;
    v.settings.minDistance = minDistance;
    v.settings.maxDistance = maxDistance;
    v.settings.gain = volume * channelVolume(AudioChannel::Effects);
    v.id = mixer_->start(clip, v.settings);
    if (v.id) voices_.push_back(v);
}

void AudioSystem::playUi(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return;
    Voice v;
    v.channel = AudioChannel::Ui;
    v.volumeScale = volume;
    v.settings.spatial = false;
    v.settings.gain = volume * channelVolume(AudioChannel::Ui);
    v.id = mixer_->start(clip, v.settings);
    if (v.id) voices_.push_back(v);
}

void AudioSystem::clicked() {
    if (clickSound_.empty()) return;
    std::string problem;
    // No click clip in the content is a quiet UI, not an error.
    if (auto clip = SoundLibrary::find(&engine_, clickSound_, problem)) playUi(clip);
}

void AudioSystem::addListener(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h || h.get() == &listener; });
}

// ---- settings ------------------------------------------------------------------------------------

bool AudioSystem::muted() const { return engine_.settings().getInt(sound_settings::kMuted, 0) != 0; }

void AudioSystem::setMuted(bool on) { engine_.settings().setInt(sound_settings::kMuted, on ? 1 : 0); }

float AudioSystem::channelVolume(AudioChannel channel) const {
    const Settings& s = engine_.settings();
    float own = channel == AudioChannel::Music ? setting(s, sound_settings::kMusicVolume)
                                               : setting(s, sound_settings::kEffectsVolume);
    return own * setting(s, sound_settings::kMasterVolume) * (muted() ? 0.0f : 1.0f);
}

// ---- the frame -----------------------------------------------------------------------------------

void AudioSystem::afterInput() {
    if (engine_.input().keyDown(Key::M)) setMuted(!muted());
}

void AudioSystem::placeListener(float dt) {
    const Transform* ears = nullptr;
    for (const Handle<AudioListener>& l : listeners_)
        if (l && l->isActiveAndEnabled()) {
            ears = &l->transform();
            break;
        }
    if (!ears)
        if (const Camera* camera = Camera::main(engine_)) ears = &camera->transform();
    ListenerPose pose;
    if (ears) {
        pose.position = ears->position();
        pose.forward = ears->forward();
        pose.up = ears->up();
    }
    // The first placement has no earlier position to compare with, so the listener counts as
    // standing still.
    pose.velocity = listenerPlaced_ ? velocityOf(listenerLast_, pose.position, dt) : Vec3{};
    listenerLast_ = pose.position;
    listenerPlaced_ = true;
    // Out of focus the game is silent; the voices go on, so it comes back where it is.
    pose.gain = engine_.input().hasFocus() ? 1.0f : 0.0f;
    mixer_->setListener(pose);
}

void AudioSystem::updateVoice(Voice& v, float dt, bool gamePaused) {
    if (AudioSource* s = v.source.get()) {
        // Saved before settingsFor replaces the settings, as last frame's position is needed to
        // work out the speed.
        Vec3 before = v.settings.position;
        v.settings = settingsFor(*s, v.volumeScale, v.main);
        v.settings.velocity =
            v.settings.spatial ? velocityOf(before, v.settings.position, dt) * s->dopplerLevel : Vec3{};
    } else {
        // A one-shot whose source is gone finishes where it was last heard.
        v.settings.velocity = {};
        v.settings.gain = channelVolume(v.channel) * v.volumeScale;
    }
    bool pause = gamePaused && v.channel == AudioChannel::Effects;
    // The mixer is told only when the state flips. A new voice starts unpaused, so an effect begun
    // while the time scale is 0 is held at its first update.
    if (pause != v.paused) mixer_->setPaused(v.id, pause);
    v.paused = pause;
    mixer_->update(v.id, v.settings);
}

void AudioSystem::animate(float dt, float unscaledDt) {
    std::erase_if(listeners_, [](const Handle<AudioListener>& h) { return !h; });
    // A main voice whose source is gone was stopped by it; a finished one-shot is let go.
    std::erase_if(voices_, [&](const Voice& v) {
        // A paused voice is not asked whether it has finished, so it stays listed until the game
        // resumes. A one-shot without a source is kept until it ends; only main voices go with
        // their source.
        bool done = (v.main && !v.source) || (!v.paused && !v.settings.looping && mixer_->finished(v.id));
        if (done) mixer_->stop(v.id);
        return done;
    });
    placeListener(dt);
    bool gamePaused = engine_.time().timeScale() == 0;
    // Comes after the sweep, so a main voice here still has its source, and the branch for a
    // missing source serves only one-shots, placed sounds and UI clips.
    for (Voice& v : voices_) updateVoice(v, dt, gamePaused);
    // Takes real time, so music and UI sounds are still rendered while the time scale is 0.
    mixFrame(unscaledDt);
}

void AudioSystem::mixFrame(float unscaledDt) {
    if (!mixer_->mixesInMemory()) return;
    // Carries the fraction over so the mix does not drift from real time. At 44100 Hz a frame of
    // 1/64 s owes 689.0625: 689 are rendered and 0.0625 waits, and the sixteenth such frame
    // renders 690.
    owedFrames_ += static_cast<double>(unscaledDt) * mixer_->sampleRate();
    int frames = static_cast<int>(std::floor(owedFrames_));
    owedFrames_ -= frames;
    mixer_->render(mix_, frames);
}

}  // namespace md
