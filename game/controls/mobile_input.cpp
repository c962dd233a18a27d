/*
 * Keeps the latest pedal, steering and boost values in plain fields, written through setters that
 * limit their range. On-screen bindings and the key polling use the same setters, so the last
 * write wins. Orientation is applied once, in start.
 */
#include "game/controls/mobile_input.h"

#include "engine/math/mathf.h"
#include "packages/vehicle/vehicle.h"

namespace game {

// Pedals are limited to 0..1 and steering to -1..1: SetAccel(1.5) stores 1, and SetSteer(-3)
// stores -1.
void MobileInput::SetAccel(float f) { accel = md::clamp01(f); }
void MobileInput::SetBrake(float f) { brake = md::clamp01(f); }
void MobileInput::SetSteer(float f) { steer = md::clamp(f, -1, 1); }
void MobileInput::SetEbrake(float f) { ebrake = md::clamp01(f); }
void MobileInput::SetBoost(bool b) { boost = b; }

// For LandscapeLeft both landscape flags come out true and both portrait flags false; AutoRotation
// makes all four true.
md::AutoRotation MobileInput::allowedRotations(md::ScreenOrientation o) {
    using O = md::ScreenOrientation;
    const bool any = o == O::AutoRotation;
    md::AutoRotation a;
    a.portrait = o == O::Portrait || any;
    a.portraitUpsideDown = o == O::PortraitUpsideDown || any;
    a.landscapeRight = o == O::LandscapeLeft || o == O::LandscapeRight || any;
    a.landscapeLeft = o == O::LandscapeLeft || any;
    return a;
}

void MobileInput::start() {
    vp = gameObject().get<pkg::Vehicle>();
    platform().setAutoRotation(allowedRotations(screenRot));
    platform().setOrientation(screenRot);
}

// With UseKeys off the fields are left untouched, so a value set earlier stays until a setter
// changes it.
void MobileInput::update() {
    if (!UseKeys) return;
    pollKey(md::Key::W, &MobileInput::SetAccel);
    pollKey(md::Key::S, &MobileInput::SetBrake);
}

// Taking the setter as a member pointer lets both pedals share this logic. While a key is held, 1
// is written every frame, so a button released meanwhile cannot lift that pedal.
void MobileInput::pollKey(md::Key key, void (MobileInput::*set)(float)) {
    // A held key presses its pedal fully and its release lets go; while the key is untouched the
    // pedal keeps what the on-screen buttons set, so keys and buttons both drive.
    if (input().key(key)) (this->*set)(1);
    else if (input().keyUp(key)) (this->*set)(0);
}

void MobileInput::reflect(md::Reflector<MobileInput>& r) {
    r.field<&MobileInput::screenRot>("screenRot")
        .state<&MobileInput::accel>("accel")
        .state<&MobileInput::brake>("brake")
        .state<&MobileInput::steer>("steer")
        .state<&MobileInput::ebrake>("ebrake")
        .state<&MobileInput::boost>("boost")
        .state<&MobileInput::vp>("vp")
        .field<&MobileInput::UseKeys>("UseKeys")
        .op<&MobileInput::SetAccel>("SetAccel")
        .op<&MobileInput::SetBrake>("SetBrake")
        .op<&MobileInput::SetSteer>("SetSteer")
        .op<&MobileInput::SetEbrake>("SetEbrake")
        .op<&MobileInput::SetBoost>("SetBoost");
}

}  // namespace game
