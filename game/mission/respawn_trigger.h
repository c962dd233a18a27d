#pragma once
// A checkpoint: the vehicle tagged `CarTag` that enters the volume stores the volume's own
// placement as its respawn point (Car_Position on the level's PlayerCar), and the checkpoint
// goes away, so each is taken once.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Collider;
}

namespace game {

class RespawnTrigger : public md::Behaviour {
public:
    std::string CarTag = "Player";
    md::Handle<md::GameObject> pointTransform;

    void start() override;
    void onTriggerEnter(md::Collider& other) override;

    static void reflect(md::Reflector<RespawnTrigger>& r) {
        r.field<&RespawnTrigger::CarTag>("CarTag").state<&RespawnTrigger::pointTransform>("pointTransform");
    }
};

}  // namespace game
