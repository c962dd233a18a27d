/*
 * Passes the values of MobileInput and the device's tilt to the vehicle. start finds both partners
 * once, and fixedUpdate pushes the values while both exist and GameManager allows vehicle input.
 * The last tilt reading is kept between steps to measure how fast it changes.
 */
#include "game/controls/mobile_input_get.h"

#include "game/controls/mobile_input.h"
#include "game/level/game_manager.h"
#include "packages/crossinput/cross_input.h"
#include "packages/vehicle/vehicle.h"

namespace game {

void MobileInputGet::start() {
    vp = gameObject().get<pkg::Vehicle>();
    setter = engine().findObjectOfType<MobileInput>();
}

void MobileInputGet::fixedUpdate() {
    // While input is not allowed the vehicle is sent nothing, not zeros.
    if (!setter || !vp || !GameManager::vehicleInputAllowed()) return;
    const md::Vec3 a = input().acceleration();
    // Subtract before storing the new reading, or the delta would be zero. With steerFactor 1 and
    // deltaFactor 10, x going from 0.20 to 0.22 steers 0.22 + 0.02 * 10 = 0.42.
    accelerationDelta = a - accelerationPrev;
    accelerationPrev = a;
    vp->setAccel(setter->accel);
    vp->setBrake(setter->brake);
    // The lead term: the change of x over one physics step, weighted by deltaFactor.
    vp->setSteer(use_accel ? steerFactor * (a.x + accelerationDelta.x * deltaFactor)
                           : pkg::CrossInput::of(engine()).axis(steerAxis));
    vp->setEbrake(setter->ebrake);
    vp->setBoost(setter->boost);
    // Yaw follows x directly and pitch is z negated: z of 0.5 gives a pitch of -0.5.
    vp->setYaw(a.x * flipFactor);
    vp->setPitch(-(a.z * flipFactor));
}

void MobileInputGet::reflect(md::Reflector<MobileInputGet>& r) {
    // A scene without a MobileInput only switches the bridge off; the vehicle is its own.
    r.needs<pkg::Vehicle>(md::PartnerPlace::OwnObject);
    r.state<&MobileInputGet::vp>("vp")
        .state<&MobileInputGet::setter>("setter")
        .field<&MobileInputGet::steerFactor>("steerFactor")
        .field<&MobileInputGet::flipFactor>("flipFactor")
        .field<&MobileInputGet::deltaFactor>("deltaFactor")
        .state<&MobileInputGet::accelerationPrev>("accelerationPrev")
        .state<&MobileInputGet::accelerationDelta>("accelerationDelta")
        .field<&MobileInputGet::steerAxis>("steerAxis")
        .field<&MobileInputGet::use_accel>("use_accel");
}

}  // namespace game
