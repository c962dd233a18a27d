#pragma once
// Marks a waypoint of a driver's path as a stop: a vehicle following the path halts there and
// waits `waitTime` seconds (0 or less: until a scene event calls its driver's `startDriving`)
// before going on. Waypoints without it are passed at speed.
//
//   {"name": "Lights", "position": [0, 0, 40], "components": [{"type": "Waypoint", "stop": true, "waitTime": 4}]}
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {

class Waypoint : public md::Behaviour {
public:
    bool stop = false;
    float waitTime = 3;

    static void reflect(md::Reflector<Waypoint>& r) {
        r.field<&Waypoint::stop>("stop").field<&Waypoint::waitTime>("waitTime");
    }
};

}  // namespace pkg
