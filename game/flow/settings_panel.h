#pragma once
// The settings panel, opened from the main menu and from a level's pause panel: the control
// layout, the wheel's and tilt's sensitivity and dead zone, tilt calibration (the device's present
// lean becomes upright), the graphics preset, reduced camera motion, the clay look (on the cameras
// that carry it), the UI scale, the sound's master, music and effects volumes (0 to 100 % in steps
// of 10) and its mute, and the keyboard and controller bindings of the driving actions: the
// bindings column shows the keys or the controller's buttons (`toggleDevice`); press REBIND, then
// the key or button; NONE unbinds; RESET restores the column's defaults.
// Every change goes to the settings store and takes effect at once (game/common/player_settings.h).
// Its value texts are the scene's; each row's buttons call the operations below.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Text;
}

namespace game {

class SettingsPanel : public md::Behaviour {
public:
    md::Handle<md::GameObject> Panel;
    md::Handle<md::GameObject> content;  // the rows, kept at the reference size whatever the UI scale
    md::Handle<md::Text> controlsValue;
    md::Handle<md::Text> sensitivityValue;
    md::Handle<md::Text> deadZoneValue;
    md::Handle<md::Text> tiltValue;
    md::Handle<md::Text> graphicsValue;
    md::Handle<md::Text> motionValue;
    md::Handle<md::Text> clayValue;
    md::Handle<md::Text> uiScaleValue;
    md::Handle<md::Text> masterVolumeValue;
    md::Handle<md::Text> musicVolumeValue;
    md::Handle<md::Text> effectsVolumeValue;
    md::Handle<md::Text> muteValue;
    md::Handle<md::Text> prompt;
    md::Handle<md::Text> deviceValue;  // the bindings column's title: KEYS or GAMEPAD
    md::Handle<md::Text> resetLabel;
    std::vector<md::Handle<md::Text>> keyValues;  // in the order of kKeyActions; a key or a button

    // The stored settings take effect in every scene that has the panel (the menu and each level).
    void awake() override;
    void update() override;

    void open();
    void close();
    void changeControls(int step);
    void changeSensitivity(int step);
    void changeDeadZone(int step);
    void calibrateTilt();
    void changeGraphics(int step);
    void toggleReducedMotion();
    void toggleClayLook();
    void changeUiScale(int step);
    // The sound reads its settings every frame, so these are heard at once.
    void changeMasterVolume(int step);
    void changeMusicVolume(int step);
    void changeEffectsVolume(int step);
    void toggleMute();
    void rebind(std::string action);
    void unbind(const std::string& action);
    void resetKeys();  // the column shown: the keys or the controller's buttons
    // Between the keyboard's bindings and the controller's.
    void toggleDevice();
    bool showsGamepad() const { return gamepad_; }

    // The action waiting for its key, or "".
    const std::string& listening() const { return listening_; }
    // A rebind waits for its press, or took it in this frame: the press is the binding's, so the
    // menu navigator must not also click with it.
    bool takesPresses() const;

    static void reflect(md::Reflector<SettingsPanel>& r);

private:
    void changed();
    void refresh();
    void keepReferenceSize();
    bool knownAction(const std::string& action);
    void changeVolume(const char* key, int step);

    void listenForKey();
    void listenForButton();
    void bound();

    std::string listening_;
    bool gamepad_ = false;
    std::optional<uint64_t> boundInFrame_;
};

}  // namespace game
