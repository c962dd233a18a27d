#pragma once
// The base class of game scripts: a component with short ways to the engine's services.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace md {

class Behaviour : public Component {
public:
    Time& time() const { return engine().time(); }
    Input& input() const { return engine().input(); }
    Log& log() const { return engine().log(); }
    Random& random() const { return engine().random(); }
    Settings& settings() const { return engine().settings(); }
    Platform& platform() const { return engine().platform(); }
};

}  // namespace md
