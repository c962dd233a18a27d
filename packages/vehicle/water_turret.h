#pragma once
// The water cannon on a fire truck's roof: the player turns it and holds a control to spray.
// The turret turns its own object about its up axis (`yawLimit` each way) and the `barrel` child
// up and down (`pitchMin`..`pitchMax`); the jet is the ParticleSystem on the `nozzle`, which
// plays while the spray is held (give it collisions and hit reports, and a WaterCollision, so it
// puts fires out). The controls, all working side by side:
//   turning   a drag of the mouse or a finger that starts away from the on-screen controls;
//             the virtual axes `turnAxis` and `pitchAxis` (the gamepad's right stick, and the
//             two on-screen turn buttons of templates/TurretButtons.json)
//   spraying  `sprayKey`; the virtual axis `sprayAxis` (the gamepad's right shoulder and the
//             on-screen spray button); the scene events `startSpray` and `stopSpray`
// With `playerControls` off (a level's briefing) the player's controls do nothing; the scene
// events still work. `setPlayerControls` switches them, as a level's start event does.
//
//   {"type": "WaterTurret", "barrel": "Turret/Barrel", "nozzle": "Turret/Barrel/Nozzle"}
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/input/keys.h"
#include "engine/registry/registry.h"

namespace md {
class ParticleSystem;
}

namespace pkg {

class WaterTurret : public md::Behaviour {
public:
    md::Handle<md::GameObject> barrel;
    md::Handle<md::ParticleSystem> nozzle;
    float yawLimit = 150;  // degrees each way from straight ahead
    float pitchMin = -10;  // degrees, negative below level
    float pitchMax = 35;
    float turnSpeed = 90;   // degrees a second at full axis
    float dragRange = 180;  // degrees turned by a drag the height of the screen
    std::string turnAxis = "TurretHorizontal";
    std::string pitchAxis = "TurretVertical";
    std::string sprayAxis = "Spray";
    md::Key sprayKey = md::Key::F;
    bool playerControls = true;

    void startSpray();
    void stopSpray();
    void setPlayerControls(bool on);
    // Turns to these angles (clamped to the limits), in degrees.
    void aim(float yawDegrees, float pitchDegrees);

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    bool spraying() const { return spraying_; }

    void awake() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<WaterTurret>& r);

private:
    float axis(const std::string& name) const;
    void followDrag();
    void pose();

    float yaw_ = 0, pitch_ = 0;
    bool spraying_ = false;
    bool sprayHeldByEvent_ = false;
    int dragPointer_ = -1;  // the pointer turning the turret, or -1
    md::Vec2 dragFrom_;
};

}  // namespace pkg
