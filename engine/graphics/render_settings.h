#pragma once
// Scene-wide lighting that is not a light: the ambient colour that lights every surface from all
// sides, and linear distance fog that blends surfaces into the fog colour between `fogStart` and
// `fogEnd` metres from the camera. One object of a scene carries it; without one the defaults
// below hold (ambient grey, no fog).
//
//   {"type": "RenderSettings", "ambientColor": [0.3, 0.3, 0.35], "fog": true,
//    "fogColor": "#b0c0d0", "fogStart": 40, "fogEnd": 250}
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace md {

template <class T>
class Reflector;
class Engine;

struct SceneLighting {
    Color ambient = {0.3f, 0.3f, 0.3f, 1};
    bool fog = false;
    Color fogColor = {0.7f, 0.75f, 0.8f, 1};
    float fogStart = 50;
    float fogEnd = 300;
};

class RenderSettings : public Component {
public:
    Color ambientColor = SceneLighting{}.ambient;
    bool fog = false;
    Color fogColor = SceneLighting{}.fogColor;
    float fogStart = SceneLighting{}.fogStart;
    float fogEnd = SceneLighting{}.fogEnd;

    static void reflect(Reflector<RenderSettings>& r);
    // The settings of the first enabled RenderSettings on an active object, else the defaults.
    static SceneLighting current(const Engine& engine);
};

}  // namespace md
