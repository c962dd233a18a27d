/*
 * Reads the player's stored choices and turns them into engine state. The readers replace missing
 * or unusable values with defaults and hold numbers to their ranges, so callers get values they
 * can use directly. Bindings are stored by name, one entry per action, under separate prefixes for
 * keys and controller buttons. The bind and reset functions only change the store;
 * `applyPlayerSettings` must run afterwards to rebuild the axes and the controller table. Steering
 * feel is not applied there: its reader calls `read` and then `shape`.
 */
#include "game/common/player_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_system.h"
#include "packages/vehicle/chase_camera.h"

namespace game {
namespace {

std::string keyOf(std::string_view action) { return "Key." + std::string(action); }
std::string padKeyOf(std::string_view action) { return "Pad." + std::string(action); }

const KeyAction* actionNamed(std::string_view action) {
    for (const KeyAction& a : kKeyActions)
        if (a.name == action) return &a;
    return nullptr;
}

// What a controller button bound to the action holds: the axes its keys feed.
void holdActionAxes(md::GamepadBindings& table, md::GamepadButton button, std::string_view action) {
    struct Held {
        const char* action;
        const char* axis;
        float value;
    };
    // One button can feed several axes: "Brake" holds its own axis at 1 and "Vertical" at -1. An
    // action without a row here holds nothing.
    static constexpr Held kHeld[] = {
        {"Accelerate", "Accelerate", 1}, {"Accelerate", "Vertical", 1},   {"Brake", "Brake", 1},
        {"Brake", "Vertical", -1},       {"SteerLeft", "Horizontal", -1}, {"SteerRight", "Horizontal", 1},
        {"Handbrake", "Jump", 1},        {"Fire", kFireAxis, 1},          {"Respawn", kRespawnAxis, 1}};
    for (const Held& h : kHeld)
        if (h.action == action) table.holdAxis(button, h.axis, h.value);
}

// Needed before clamping: NaN compares false with both limits, so `std::clamp` would hand it
// through.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

SteeringFeel SteeringFeel::read(const md::Settings& settings) {
    SteeringFeel f;
    // A value outside its range (an old or hand-edited store) is held to it.
    f.sensitivity =
        std::clamp(finiteOr(settings.getFloat(player_keys::kSteerSensitivity, 1), 1), kMinSensitivity, kMaxSensitivity);
    f.deadZone = std::clamp(finiteOr(settings.getFloat(player_keys::kSteerDeadZone, 0), 0), 0.0f, kMaxDeadZone);
    f.tiltNeutral = std::clamp(finiteOr(settings.getFloat(player_keys::kTiltNeutral, 0), 0), -1.0f, 1.0f);
    return f;
}

float SteeringFeel::shape(float steer) const {
    const float size = std::abs(steer);
    if (size <= deadZone) return 0;
    // The travel past the dead zone spans the whole range again, so full lock stays full lock.
    const float past = deadZone > 0 ? (size - deadZone) / (1 - deadZone) : size;
    // The sign comes back only here, after the size was worked out. With a dead zone of 0.2 and
    // sensitivity 1, a steer of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and so -0.5. The clamp matters
    // for sensitivities above 1.
    return std::clamp(std::copysign(past, steer) * sensitivity, -1.0f, 1.0f);
}

std::string_view graphicsPresetName(GraphicsPreset p) {
    switch (p) {
        case GraphicsPreset::Low: return "low";
        case GraphicsPreset::Medium: return "medium";
        default: return "high";
    }
}

GraphicsPreset storedGraphicsPreset(const md::Settings& settings) {
    std::string name = settings.getString(player_keys::kGraphicsPreset, "high");
    // High is not tried: it is the answer for every other name, including an unknown one.
    for (GraphicsPreset p : {GraphicsPreset::Low, GraphicsPreset::Medium})
        if (graphicsPresetName(p) == name) return p;
    return GraphicsPreset::High;
}

GraphicsQuality qualityOf(GraphicsPreset p) {
    switch (p) {
        case GraphicsPreset::Low: return {0.3f, 0.5f, 0.5f};
        case GraphicsPreset::Medium: return {0.6f, 0.75f, 0.75f};
        default: return {1, 1, 1};
    }
}

bool reducedMotion(const md::Settings& settings) { return settings.getInt(player_keys::kReducedMotion, 0) == 1; }

bool clayLook(const md::Settings& settings) { return settings.getInt(player_keys::kClayLook, 0) == 1; }

float storedUiScale(const md::Settings& settings) {
    return std::clamp(finiteOr(settings.getFloat(player_keys::kUiScale, 1), 1), kMinUiScale, kMaxUiScale);
}

md::Key boundKey(const md::Settings& settings, std::string_view action) {
    const KeyAction* a = actionNamed(action);
    md::Key fallback = a ? a->fallback : md::Key::None;
    // No entry means the action's default key, or none for an unknown action. A stored name that
    // cannot be read also gives the default.
    if (!settings.hasKey(keyOf(action))) return fallback;
    auto key = md::keyFromName(settings.getString(keyOf(action)));
    return key ? *key : fallback;
}

void bindKey(md::Settings& settings, std::string_view action, md::Key key) {
    settings.setString(keyOf(action), md::keyName(key));
}

void resetKeyBindings(md::Settings& settings) {
    // Deleting the entry, rather than writing the default, lets `boundKey` fall back to the
    // action's own default.
    for (const KeyAction& a : kKeyActions) settings.deleteKey(keyOf(a.name));
}

std::optional<md::GamepadButton> boundButton(const md::Settings& settings, std::string_view action) {
    const KeyAction* a = actionNamed(action);
    std::optional<md::GamepadButton> fallback;
    // `Count` marks an action that has no default button.
    if (a && a->padFallback != md::GamepadButton::Count) fallback = a->padFallback;
    if (!settings.hasKey(padKeyOf(action))) return fallback;
    std::string name = settings.getString(padKeyOf(action));
    // "None" is what `bindButton` writes for an action left without a button on purpose; it must
    // not bring back the default, as a missing or unreadable entry does.
    if (name == "None") return std::nullopt;
    auto button = md::gamepadButtonFromName(name);
    return button ? button : fallback;
}

void bindButton(md::Settings& settings, std::string_view action, std::optional<md::GamepadButton> button) {
    settings.setString(padKeyOf(action), button ? std::string(md::gamepadButtonName(*button)) : "None");
}

void resetButtonBindings(md::Settings& settings) {
    for (const KeyAction& a : kKeyActions) settings.deleteKey(padKeyOf(a.name));
}

void applyPlayerSettings(md::Engine& engine) {
    const md::Settings& s = engine.settings();
    GraphicsQuality q = qualityOf(storedGraphicsPreset(s));
    engine.quality() = {q.particleDensity, q.fogDistance, q.resolutionScale};
    if (auto* ui = md::UiSystem::of(engine)) ui->setScale(storedUiScale(s));

    // The keyboard axes the driving reads; the arrow keys stay on them whatever is bound.
    auto keys = [&](std::string_view action, md::Key also) {
        std::vector<md::Key> out;
        // An action without a key still gets its arrow key, so the list is never empty.
        if (md::Key k = boundKey(s, action); k != md::Key::None) out.push_back(k);
        out.push_back(also);
        return out;
    };
    md::Input& in = engine.input();
    // The first list drives the axis up and the second down, matching the signs in
    // `holdActionAxes`.
    in.defineAxis({"Horizontal", keys("SteerRight", md::Key::Right), keys("SteerLeft", md::Key::Left)});
    in.defineAxis({"Vertical", keys("Accelerate", md::Key::Up), keys("Brake", md::Key::Down)});
    in.defineAxis({"Accelerate", keys("Accelerate", md::Key::Up), {}});
    in.defineAxis({"Brake", keys("Brake", md::Key::Down), {}});
    md::Key handbrake = boundKey(s, "Handbrake");
    // The handbrake has no fixed second key, so without a bound key this axis has no keys at all.
    in.defineAxis({"Jump", handbrake == md::Key::None ? std::vector<md::Key>{} : std::vector<md::Key>{handbrake}, {}});

    // The controller: its menu and camera buttons as they are, the driving buttons as bound.
    md::GamepadBindings pad = md::GamepadBindings::fixedOnly();
    // Built from a new table each time, so a button that was rebound no longer holds its former
    // axes.
    for (const KeyAction& a : kKeyActions)
        if (auto button = boundButton(s, a.name)) holdActionAxes(pad, *button, a.name);
    in.setGamepadBindings(std::move(pad));

    // Reaches only the cameras found at this moment; one created later is not touched by this
    // call.
    for (auto* camera : engine.findObjectsOfType<pkg::ChaseCamera>()) camera->calm = reducedMotion(s);
}

}  // namespace game
