#pragma once
// The player's input to the second vehicle package's controller: the HUD's steering wheel and
// the on-screen pedals and hand-brake on a device, the engine's axes inside the desktop editor.
// With `continuousForwardAndReverse` one pedal axis drives both ways: pulled back, it brakes
// while the vehicle rolls forward and reverses once it has stopped. The reset key sets the
// vehicle upright at the next physics step.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/input/keys.h"
#include "engine/registry/registry.h"

namespace pkg {
class VehicleController;
class SteeringWheel;
}  // namespace pkg

namespace game {

class VehicleStandardInput : public md::Behaviour {
public:
    md::Handle<pkg::VehicleController> target;
    bool continuousForwardAndReverse = true;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string handbrakeAxis = "Jump";
    md::Key resetVehicleKey = md::Key::Return;
    bool m_doReset = false;
    md::Handle<pkg::SteeringWheel> SW;

    struct Pedals {
        float throttle = 0;
        float brake = 0;
    };
    // Throttle and brake from the forward and reverse parts of the pedal axis (each 0..1) with
    // one pedal axis for both ways, at `speed` m/s along the vehicle (negative backwards).
    static Pedals continuousPedals(float forward, float reverse, float speed);

    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void reflect(md::Reflector<VehicleStandardInput>& r);

private:
    Pedals pedals(float forward, float reverse) const;
};

}  // namespace game
