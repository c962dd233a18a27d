#pragma once
// The settings a player changes on the settings panel, kept in the settings store, with their
// defaults and limits, and where each takes effect:
//   "ControlScheme"    buttons, wheel or tilt: the HUD's layout (game/level/control_layout.h)
//   "SteerSensitivity" 0.5 .. 2 (1): gain on the wheel's and tilt's steering
//   "SteerDeadZone"    0 .. 0.3 (0): the part of the wheel's and tilt's travel that steers nothing
//   "TiltNeutral"      g (0): the device's x lean that counts as upright (tilt calibration)
//   "GraphicsPreset"   low, medium or high (high): particle density, fog distance, resolution
//   "ReducedMotion"    0 or 1 (0): no camera shake, a calmer chase camera
//   "UiScale"          0.8 .. 1.2 (1): the size of every menu, panel and HUD element
//   "ClayLook"         0 or 1 (0): the clay picture on cameras with a Clay_Shader (game/controls/clay_look_switch.h)
//   "Key.<action>"     a key name or "None": the keyboard binding of a driving action
//   "Pad.<action>"     a controller button name ("A", "DpadUp", ...) or "None": its gamepad binding
// The defaults leave everything as the game plays without them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/gamepad.h"
#include "engine/input/keys.h"

namespace md {
class Engine;
class Settings;
}  // namespace md

namespace game {

namespace player_keys {
inline constexpr const char* kSteerSensitivity = "SteerSensitivity";
inline constexpr const char* kSteerDeadZone = "SteerDeadZone";
inline constexpr const char* kTiltNeutral = "TiltNeutral";
inline constexpr const char* kGraphicsPreset = "GraphicsPreset";
inline constexpr const char* kReducedMotion = "ReducedMotion";
inline constexpr const char* kUiScale = "UiScale";
inline constexpr const char* kClayLook = "ClayLook";
}  // namespace player_keys

struct SteeringFeel {
    static constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2, kMaxDeadZone = 0.3f;
    float sensitivity = 1;
    float deadZone = 0;
    float tiltNeutral = 0;

    static SteeringFeel read(const md::Settings& settings);
    // A wheel or tilt value (-1..1 before the gain) as the player set it to feel.
    float shape(float steer) const;
};

enum class GraphicsPreset { Low, Medium, High };
std::string_view graphicsPresetName(GraphicsPreset p);
GraphicsPreset storedGraphicsPreset(const md::Settings& settings);
// What a preset sets: particles emitted (a share of the scene's rates), fog distance (a share of
// the scene's fog end) and the share of the screen's resolution the cameras draw at.
struct GraphicsQuality {
    float particleDensity = 1;
    float fogDistance = 1;
    float resolutionScale = 1;
};
GraphicsQuality qualityOf(GraphicsPreset p);

bool reducedMotion(const md::Settings& settings);
bool clayLook(const md::Settings& settings);

inline constexpr float kMinUiScale = 0.8f, kMaxUiScale = 1.2f;
float storedUiScale(const md::Settings& settings);

// The driving actions the keyboard and the controller can be rebound for, their default key and
// button (GamepadButton::Count: none; the triggers and the left stick drive and steer anyway).
struct KeyAction {
    const char* name;  // "Accelerate", as the settings keys "Key.Accelerate", "Pad.Accelerate" write it
    md::Key fallback;
    md::GamepadButton padFallback = md::GamepadButton::Count;
};
inline constexpr std::array<KeyAction, 7> kKeyActions = {{{"Accelerate", md::Key::W},
                                                          {"Brake", md::Key::S},
                                                          {"SteerLeft", md::Key::A},
                                                          {"SteerRight", md::Key::D},
                                                          {"Handbrake", md::Key::Space, md::GamepadButton::A},
                                                          {"Fire", md::Key::L, md::GamepadButton::X},
                                                          {"Respawn", md::Key::E, md::GamepadButton::Y}}};
// The key bound to an action: its default while none is stored, Key::None when unbound.
md::Key boundKey(const md::Settings& settings, std::string_view action);
void bindKey(md::Settings& settings, std::string_view action, md::Key key);
void resetKeyBindings(md::Settings& settings);
// The controller button bound to an action: its default while none is stored, nullopt when unbound.
std::optional<md::GamepadButton> boundButton(const md::Settings& settings, std::string_view action);
void bindButton(md::Settings& settings, std::string_view action, std::optional<md::GamepadButton> button);
void resetButtonBindings(md::Settings& settings);
// The virtual axis a controller button bound to Fire or Respawn holds (the HUD reads it).
inline constexpr const char* kFireAxis = "Fire";
inline constexpr const char* kRespawnAxis = "Respawn";

// Puts what the store holds into effect: the keyboard axes of the bindings, the controller's
// bindings (the input's gamepad table: each bound button holds its action's virtual axes), the graphics quality
// for the engine's particle systems and fog, the UI scale, and the chase cameras' calm. Called
// when a level or the menu starts and after each change.
void applyPlayerSettings(md::Engine& engine);

}  // namespace game
