#pragma once
// A waypoint's own settings, for drivers and path followers alike: `reachedEvent` fires each time
// one of them reaches it, and `stop` makes it halt there for `waitTime` seconds (0 or less: until
// a scene event calls its driver's `startDriving`, or its follower's `play`) before going on.
// Waypoints without it are passed at speed.
//
//   {"name": "Lights", "position": [0, 0, 40], "components": [{"type": "Waypoint", "stop": true, "waitTime": 4}]}
#include "engine/core/behaviour.h"
#include "engine/registry/custom_events.h"
#include "engine/registry/registry.h"

namespace pkg {

class Waypoint : public md::Behaviour {
public:
    bool stop = false;
    float waitTime = 3;
    md::CustomEvents reachedEvent;

    static void reflect(md::Reflector<Waypoint>& r) {
        r.field<&Waypoint::stop>("stop")
            .field<&Waypoint::waitTime>("waitTime")
            .field<&Waypoint::reachedEvent>("reachedEvent");
    }
};

}  // namespace pkg
