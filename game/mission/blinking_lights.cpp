/*
 * Each light is a routine started on enable that switches its object between timed waits, and an
 * unset object is skipped.
 */
#include "game/mission/blinking_lights.h"

namespace game {

namespace {

constexpr float kBlink = 0.15f;  // s, each half of a flicker and of a flash

}  // namespace

void Lasers::onEnable() { startRoutine("Laser", Laser()); }

void Lasers::beam(bool on) {
    if (_Laser) _Laser->setActive(on);
}

md::Routine Lasers::Laser() {
    const int blinks = random().range(5, 8);
    for (int i = 0; i < blinks; ++i) {
        co_await md::seconds(kBlink);
        beam(false);
        co_await md::seconds(kBlink);
        beam(true);
    }
    // The last flicker left the beam on, so it burns 0.15 s more before the dark spell.
    co_await md::seconds(kBlink);
    beam(false);
    co_await md::seconds(static_cast<float>(random().range(4, 8)));
    beam(true);
    co_await md::seconds(static_cast<float>(random().range(8, 10)));
    // A fresh run draws new random lengths for the next round.
    startRoutine("Laser", Laser());
}

void Shoot_::onEnable() { startRoutine("CameraLights", CameraLights()); }

md::Routine Shoot_::CameraLights() {
    co_await md::seconds(0.5f);
    co_await md::seconds(1);
    // Ten toggles, 0.15 s apart, start from whatever state the light is in; the switch-off after
    // the loop makes it end dark either way.
    for (int i = 0; i < 10; ++i) {
        if (Lights_Obj) Lights_Obj->setActive(!Lights_Obj->activeInHierarchy());
        co_await md::seconds(kBlink);
    }
    if (Lights_Obj) Lights_Obj->setActive(false);
}

}  // namespace game
