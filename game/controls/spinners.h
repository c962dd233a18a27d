#pragma once
// Scripts that turn their object: to set angles when it is enabled, or on and on at set rates.
// All of them go by scaled time, so they stand still while the game is paused.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

// Each time its object is enabled, turns it to the set local angles over 5 s at constant speed,
// each chosen axis on its own tween.
class Rotate_Obj : public md::Behaviour {
public:
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;
    float Rotate_Xvalue = 0;
    float Rotate_Yvalue = 0;
    float Rotate_Zvalue = 0;

    void onEnable() override;

    static void reflect(md::Reflector<Rotate_Obj>& r) {
        r.field<&Rotate_Obj::rotateX>("rotateX")
            .field<&Rotate_Obj::rotateY>("rotateY")
            .field<&Rotate_Obj::rotateZ>("rotateZ")
            .field<&Rotate_Obj::Rotate_Xvalue>("Rotate_Xvalue")
            .field<&Rotate_Obj::Rotate_Yvalue>("Rotate_Yvalue")
            .field<&Rotate_Obj::Rotate_Zvalue>("Rotate_Zvalue");
    }
};

// Spins its object about its own axes, in degrees per second.
class tazo_rotate : public md::Behaviour {
public:
    float rotate_x = 0;
    float rotate_y = 0;
    float rotate_z = 0;

    void update() override;

    static void reflect(md::Reflector<tazo_rotate>& r) {
        r.field<&tazo_rotate::rotate_x>("rotate_x")
            .field<&tazo_rotate::rotate_y>("rotate_y")
            .field<&tazo_rotate::rotate_z>("rotate_z");
    }
};

// Spins its object about its own x axis at `multiplier` x 10 degrees per second (a wheel, a fan).
class RotationHelper : public md::Behaviour {
public:
    float multiplier = 1;

    void update() override;

    static void reflect(md::Reflector<RotationHelper>& r) { r.field<&RotationHelper::multiplier>("multiplier"); }
};

}  // namespace game
