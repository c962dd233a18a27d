#pragma once
// The sea surface: a component on the scene's "Ocean" object that answers the water's height at a
// world position. The surface is one travelling wave over a still level; a wave height of 0 gives
// a flat sea at `seaLevel`. Floating objects ask it each frame.
//
//   {"type": "Ocean", "seaLevel": 0, "waveHeight": 0.4, "waveLength": 24, "waveSpeed": 3,
//    "waveHeading": 30}
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {

class Ocean : public md::Behaviour {
public:
    float seaLevel = 0;     // world height of the still water
    float waveHeight = 0;   // metres from the still level to a crest
    float waveLength = 20;  // metres from crest to crest
    float waveSpeed = 2;    // metres per second the crests travel
    float waveHeading = 0;  // degrees about up: 0 travels along +z, 90 along +x

    // The water's height at `world` (only x and z count), at the current scaled game time.
    virtual float waterHeight(md::Vec3 world) const;

    static void reflect(md::Reflector<Ocean>& r) {
        r.field<&Ocean::seaLevel>("seaLevel")
            .field<&Ocean::waveHeight>("waveHeight")
            .field<&Ocean::waveLength>("waveLength")
            .field<&Ocean::waveSpeed>("waveSpeed")
            .field<&Ocean::waveHeading>("waveHeading");
    }
};

}  // namespace pkg
