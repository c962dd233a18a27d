#pragma once
// The scene's holder of the player's pedals, hand-brake and boost as the HUD's on-screen buttons
// set them (their press and release bindings call the setters), or as the W and S keys do while
// `UseKeys` is on: a held key presses its pedal fully and its release lets go, and between the
// two the buttons' values stand. At its first frame it forces the screen orientation `screenRot` and allows the
// auto-rotations that go with it. The controls bridge (MobileInputGet) reads it.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/platform/platform.h"
#include "engine/registry/registry.h"

namespace pkg {
class Vehicle;
}

namespace game {

class MobileInput : public md::Behaviour {
public:
    md::ScreenOrientation screenRot = md::ScreenOrientation::LandscapeLeft;
    float accel = 0;
    float brake = 0;
    float steer = 0;  // kept for the bindings; the bridge steers from its own axis
    float ebrake = 0;
    bool boost = false;
    md::Handle<pkg::Vehicle> vp;
    bool UseKeys = true;

    void SetAccel(float f);
    void SetBrake(float f);
    void SetSteer(float f);
    void SetEbrake(float f);
    void SetBoost(bool b);

    // The auto-rotations `screenRot` allows.
    static md::AutoRotation allowedRotations(md::ScreenOrientation o);

    void start() override;
    void update() override;

    static void reflect(md::Reflector<MobileInput>& r);

private:
    void pollKey(md::Key key, void (MobileInput::*set)(float));
};

}  // namespace game
