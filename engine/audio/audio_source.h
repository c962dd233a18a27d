#pragma once
// A sound on a scene object: a clip with its volume and pitch, looping or not, heard in the
// world (volume falling with distance, Doppler shift with motion) or as it is (2D: music, UI).
// Its channel says which volume setting it follows and whether pausing stops it:
//   Effects  the game's sounds: the effects volume; hold still while the time scale is 0;
//   Ui       buttons and panels: the effects volume; go on while the game is paused;
//   Music    the music volume; goes on while the game is paused.
//
//   {"type": "AudioSource", "clip": "siren", "loop": true, "minDistance": 6, "dopplerLevel": 1}
//
// `Play` starts the clip from its start (again, when it plays), `Stop` stops it, `PlayOneShot`
// plays another clip once over whatever plays, at this source's place; a one-shot goes on to its
// end even when its source is switched off. Volume and pitch may change while it plays.
// Without an audio system (a test engine) nothing sounds, and nothing fails.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/sound_ref.h"
#include "engine/core/component.h"
#include "engine/registry/enum_traits.h"

namespace md {

template <class T>
class Reflector;

enum class AudioChannel { Effects, Ui, Music };

template <>
struct EnumTraits<AudioChannel> {
    static constexpr const char* typeName = "AudioChannel";
    static constexpr std::pair<const char*, AudioChannel> values[] = {
        {"Effects", AudioChannel::Effects}, {"Ui", AudioChannel::Ui}, {"Music", AudioChannel::Music}};
};

class AudioSource : public Component {
public:
    SoundRef clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
    bool playOnAwake = true;  // plays at every enabling
    bool spatial = true;      // false: 2D
    float minDistance = 1;    // metres of full volume
    float maxDistance = 500;  // metres where the fall with distance stops
    float dopplerLevel = 1;   // 0: no Doppler shift
    AudioChannel channel = AudioChannel::Effects;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipName);
    // The same with a clip in hand and a volume of its own (times `volume`).
    void playOneShot(const SoundRef& oneShot, float volumeScale = 1);
    void setVolume(float v) { volume = v; }
    void setPitch(float p) { pitch = p; }
    // The main clip is playing (a one-shot does not count).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<AudioSource>& r);
};

}  // namespace md
