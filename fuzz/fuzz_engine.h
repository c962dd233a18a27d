#pragma once
// A headless engine with every game class registered and the shipped content folder, made once
// per fuzzing process: the readers under test see what the game sees.
#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/registry/registry.h"

namespace md::fuzz {

class FuzzEngine {
public:
    FuzzEngine();
    Engine& engine() { return *engine_; }
    Log& log() { return log_; }

private:
    Registry registry_;
    Log log_;
    Platform platform_{log_};
    std::unique_ptr<Engine> engine_;
};

// The one engine of this process.
FuzzEngine& fuzzEngine();

}  // namespace md::fuzz
