#pragma once
// Draws the sea of an `Ocean` on the same object as a moving surface: every frame each direct
// child of the object (a tile, normally a `Plane` with the water's colour) is lifted to the water's
// height at its centre and tilted with the slope there, so the waves can be seen travelling across
// a grid of tiles. Only height and tilt change; a tile keeps its x, z and heading. Without a
// renderer (a headless run) the tiles are left where the scene put them.
//
//   {"name": "Ocean", "components": [{"type": "Ocean", "waveHeight": 0.3}, {"type": "OceanSurface"}],
//    "children": [{"name": "Tile0_0", "position": [0, 0, 0], "scale": [5.2, 1, 5.2],
//                  "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": "#2e6f9e"}]}, ...]}
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {

class Ocean;

class OceanSurface : public md::Behaviour {
public:
    float sampleSpread = 2.5f;  // metres from a tile's centre to where the slope is read

    void lateUpdate() override;

    static void reflect(md::Reflector<OceanSurface>& r);
};

}  // namespace pkg
