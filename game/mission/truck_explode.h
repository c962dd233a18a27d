#pragma once
// A vehicle that blows up on cue: `TimeToWait` after its first frame it is thrown up and spun,
// its explosion shows, its fire 2 s later, and 3 s after that the level's objects are switched.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Rigidbody;
}

namespace game {

class TruckExplode : public md::Behaviour {
public:
    float TimeToWait = 0;
    md::Handle<md::GameObject> ExplosionObj;
    md::Handle<md::GameObject> Fire;
    std::vector<md::Handle<md::GameObject>> ObjectsToActivate;
    std::vector<md::Handle<md::GameObject>> ObjectsToDeactivate;
    md::Handle<md::Rigidbody> R_body;

    void start() override;
    void StartBeep();
    md::Routine _Wait();
    md::Routine Car_Explosion();

    static void reflect(md::Reflector<TruckExplode>& r);

private:
    void throwUp();
    void switchObjects();
};

}  // namespace game
