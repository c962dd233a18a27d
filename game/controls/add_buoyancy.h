#pragma once
// Rides the sea surface of the scene's "Ocean" object: every frame, after the other scripts have
// moved things, the object sits at the average of four water heights round its centre (plus
// `m_offset`) and tilts with the slope between them. Its heading is held at 0.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace pkg {
class Ocean;
}

namespace game {

class AddBuoyancy : public md::Behaviour {
public:
    md::Handle<pkg::Ocean> m_ocean;  // found at the first frame
    float m_spread = 1;              // distance of each height sample from the centre
    float m_offset = 0;              // height above the averaged surface
    float m_tilt = 20;               // degrees of tilt per unit of height difference

    void start() override;
    void lateUpdate() override;

    static void reflect(md::Reflector<AddBuoyancy>& r);
};

}  // namespace game
