#pragma once
// Feeds the chase camera's two look inputs from two named virtual axes, once per physics step.
// An empty axis name, or no chase camera on the object, leaves the camera alone.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class ChaseCamera;
}

namespace game {

class BasicCameraInput : public md::Behaviour {
public:
    md::Handle<pkg::ChaseCamera> cam;
    std::string xInputAxis;
    std::string yInputAxis;

    void start() override;
    void fixedUpdate() override;

    static void reflect(md::Reflector<BasicCameraInput>& r);
};

// A free-moving object steered by the engine's own "Horizontal" (turn) and "Vertical" (move)
// axes, the keyboard's or a joystick's: a spectator or a test dummy.
class Player : public md::Behaviour {
public:
    float movementSpeed = 10;  // metres per second
    float turningSpeed = 60;   // degrees per second

    void update() override;

    static void reflect(md::Reflector<Player>& r) {
        r.field<&Player::movementSpeed>("movementSpeed").field<&Player::turningSpeed>("turningSpeed");
    }
};

}  // namespace game
