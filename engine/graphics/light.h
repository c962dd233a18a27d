#pragma once
// The scene's sun: a directional light shining along its object's forward axis. The renderer uses
// the first enabled light it finds; a scene without one is lit by the ambient colour alone.
//
//   {"type": "Light", "color": "#fff4e0", "intensity": 1.0}
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace md {

template <class T>
class Reflector;
class Engine;

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;

    static void reflect(Reflector<Light>& r);
    // The first enabled light on an active object, or null.
    static Light* sun(const Engine& engine);
};

}  // namespace md
