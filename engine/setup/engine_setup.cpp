#include "engine/setup/engine_setup.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {

void registerEngineClasses(Registry& registry) { (void)registry; }

void installSubsystems(Engine& engine) { (void)engine; }

}  // namespace md
