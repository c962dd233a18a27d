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
    for (GraphicsPreset p : {GraphicsPreset::Low, GraphicsPreset::Medium})
        if (graphicsPresetName(p) == name) return p;
    return GraphicsPreset::High;
}

GraphicsQuality qualityOf(GraphicsPreset p) {
    switch (p) {
        case GraphicsPreset::Low: return {0.3f, 0.5f};
        case GraphicsPreset::Medium: return {0.6f, 0.75f};
        default: return {1, 1};
    }
}

bool reducedMotion(const md::Settings& settings) { return settings.getInt(player_keys::kReducedMotion, 0) == 1; }

bool clayLook(const md::Settings& settings) { return settings.getInt(player_keys::kClayLook, 0) == 1; }

float storedUiScale(const md::Settings& settings) {
    return std::clamp(finiteOr(settings.getFloat(player_keys::kUiScale, 1), 1), kMinUiScale, kMaxUiScale);
}

md::Key boundKey(const md::Settings& settings, std::string_view action) {
    md::Key fallback = md::Key::None;
    for (const KeyAction& a : kKeyActions)
        if (a.name == action) fallback = a.fallback;
    if (!settings.hasKey(keyOf(action))) return fallback;
    auto key = md::keyFromName(settings.getString(keyOf(action)));
    return key ? *key : fallback;
}

void bindKey(md::Settings& settings, std::string_view action, md::Key key) {
    settings.setString(keyOf(action), md::keyName(key));
}

void resetKeyBindings(md::Settings& settings) {
    for (const KeyAction& a : kKeyActions) settings.deleteKey(keyOf(a.name));
}

void applyPlayerSettings(md::Engine& engine) {
    const md::Settings& s = engine.settings();
    GraphicsQuality q = qualityOf(storedGraphicsPreset(s));
    engine.quality() = {q.particleDensity, q.fogDistance};
    if (auto* ui = md::UiSystem::of(engine)) ui->setScale(storedUiScale(s));

    // The keyboard axes the driving reads; the arrow keys stay on them whatever is bound.
    auto keys = [&](std::string_view action, md::Key also) {
        std::vector<md::Key> out;
        if (md::Key k = boundKey(s, action); k != md::Key::None) out.push_back(k);
        out.push_back(also);
        return out;
    };
    md::Input& in = engine.input();
    in.defineAxis({"Horizontal", keys("SteerRight", md::Key::Right), keys("SteerLeft", md::Key::Left)});
    in.defineAxis({"Vertical", keys("Accelerate", md::Key::Up), keys("Brake", md::Key::Down)});
    in.defineAxis({"Accelerate", keys("Accelerate", md::Key::Up), {}});
    in.defineAxis({"Brake", keys("Brake", md::Key::Down), {}});
    md::Key handbrake = boundKey(s, "Handbrake");
    in.defineAxis({"Jump", handbrake == md::Key::None ? std::vector<md::Key>{} : std::vector<md::Key>{handbrake}, {}});

    for (auto* camera : engine.findObjectsOfType<pkg::ChaseCamera>()) camera->calm = reducedMotion(s);
}

}  // namespace game
