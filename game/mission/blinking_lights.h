#pragma once
// Lights that blink by themselves: a laser beam that flickers a few times, stays off for a
// while and then burns steadily, over and over; and a light that flashes ten times and goes
// out. Each starts over from the beginning whenever its object is enabled.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class Lasers : public md::Behaviour {
public:
    md::Handle<md::GameObject> _Laser;

    void onEnable() override;
    md::Routine Laser();

    static void reflect(md::Reflector<Lasers>& r) { r.field<&Lasers::_Laser>("_Laser").required(); }

private:
    void beam(bool on);
};

class Shoot_ : public md::Behaviour {
public:
    md::Handle<md::GameObject> Lights_Obj;

    void onEnable() override;
    md::Routine CameraLights();

    static void reflect(md::Reflector<Shoot_>& r) { r.field<&Shoot_::Lights_Obj>("Lights_Obj").required(); }
};

}  // namespace game
