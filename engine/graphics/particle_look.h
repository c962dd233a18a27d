#pragma once
// How the renderer draws the particle systems of its object: each particle a square of the
// particle's size turned to face the camera, showing a picture (the soft "Circle" unless told
// otherwise) tinted from `startColor` when it is emitted to `endColor` at the end of its life,
// blended over what is behind it or, `additive`, added to it (flames, sparks). A particle system
// without a look is drawn with the defaults: white, fading out.
//
//   {"type": "ParticleLook", "startColor": "#ffd080", "endColor": "#ff300000", "texture": "Circle", "additive": true}
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace md {

template <class T>
class Reflector;

class ParticleLook : public Component {
public:
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    std::string texture = "Circle";
    bool additive = false;

    static void reflect(Reflector<ParticleLook>& r);
};

}  // namespace md
