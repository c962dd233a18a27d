#pragma once
// The player's input to the first vehicle package's vehicle: the HUD's on-screen pedals, the
// steering arrows, the steering wheel or the device's tilt, read once per physics step. While the
// vehicle is airborne the pedals pitch it and the steering rolls it directly. It stops feeding the
// vehicle when the level ends (GameManager::GameOver), so the vehicle coasts on its last inputs.
// An empty axis or button name switches that input off.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class Vehicle;
class SteeringWheel;
}  // namespace pkg

namespace game {

class AxisSource;

class BasicInput : public md::Behaviour {
public:
    md::Handle<pkg::Vehicle> vp;
    std::string accelAxis;
    std::string brakeAxis;
    std::string steerAxis;
    std::string ebrakeAxis;
    std::string boostButton;
    std::string upshiftButton;
    std::string downshiftButton;
    std::string pitchAxis;
    std::string yawAxis;
    std::string rollAxis;
    md::Handle<pkg::SteeringWheel> SW;
    md::Handle<md::GameObject> steeringObj;
    md::Vec3 accelerationPrev;
    md::Vec3 accelerationDelta;  // a fixed lead term of tilt steering
    float steerFactor = 1;
    float deltaFactor = 10;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void reflect(md::Reflector<BasicInput>& r);

private:
    void feedPedals(const AxisSource& source, bool airborne);
    float steering(const AxisSource& source, bool airborne) const;
    void feedEngineInputs();
};

}  // namespace game
