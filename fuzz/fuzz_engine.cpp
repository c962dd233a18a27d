/*
 * Builds the engine that fuzz targets share, with settings held in memory.
 */
#include "fuzz/fuzz_engine.h"

#include "engine/settings/settings.h"
#include "engine/setup/engine_setup.h"
#include "game/common/register_game.h"
#include "packages/common/packages_setup.h"

namespace md::fuzz {

FuzzEngine::FuzzEngine() {
    game::registerAll(registry_);
    registry_.resetClassWideState();
    EngineConfig config;
    config.registry = &registry_;
    config.log = &log_;  // no sink: millions of runs write nothing
    config.platform = &platform_;
    config.settings = Settings::inMemory();
    config.contentFolder = MD_SOURCE_CONTENT;
    // The registry is filled before this, since the engine gets a pointer to it.
    engine_ = std::make_unique<Engine>(std::move(config));
    installSubsystems(*engine_);
    pkg::installPackageSubsystems(*engine_, {});
}

FuzzEngine& fuzzEngine() {
    // Made on the first call and reused, so state left by one input is still there for the next.
    static FuzzEngine engine;
    return engine;
}

}  // namespace md::fuzz
