#pragma once
// The engine's particle subsystem: advances every enabled particle system once per fixed step,
// after the physics step (it is installed after the physics world), so particle hits come after
// the step's contact callbacks. Find it with `engine().subsystem<ParticleWorld>()`.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace md {

class ParticleSystem;

class ParticleWorld : public Subsystem {
public:
    explicit ParticleWorld(Engine& engine) : engine_(engine) {}

    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    size_t systemCount() const { return systems_.size(); }

    void fixedStep(float dt) override;

private:
    Engine& engine_;
    std::vector<ParticleSystem*> systems_;
    std::vector<Handle<ParticleSystem>> stepping_;  // this step's, so scripts may add and remove
};

}  // namespace md
