/*
 * Builds a whole engine for a test and drives it by hand. Both constructors fill the registry and
 * then share `create`, which wires the registry, log and platform held here into the engine. Time
 * passes only as the test asks for frames, each one a tick of fixed length.
 */
#include "tests/support/test_engine.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/scene/object_lookup.h"
#include "engine/setup/engine_setup.h"
#include "game/register_game.h"
#include "packages/common/packages_setup.h"

namespace md::test {

TestEngine::TestEngine(const std::function<void(Registry&)>& extra, std::filesystem::path contentFolder,
                       std::unique_ptr<Settings> settings, const pkg::PackageSetup& packages) {
    game::registerAll(registry_);
    // The packages need the engine that `create` makes, so they are installed after it.
    create(extra, std::move(contentFolder), std::move(settings));
    pkg::installPackageSubsystems(*engine_, packages);
}

TestEngine::TestEngine(EngineOnly, const std::function<void(Registry&)>& extra, std::filesystem::path contentFolder) {
    registerEngineClasses(registry_);
    create(extra, std::move(contentFolder), nullptr);
}

void TestEngine::create(const std::function<void(Registry&)>& extra, std::filesystem::path contentFolder,
                        std::unique_ptr<Settings> settings) {
    // The test's own classes are registered before the engine is built on the registry.
    if (extra) extra(registry_);
    registry_.resetClassWideState();
    logger_.addSink(sink_);
    EngineConfig config;
    config.registry = &registry_;
    config.log = &logger_;
    config.platform = &platform_;
    config.settings = std::move(settings);
    config.contentFolder = std::move(contentFolder);
    engine_ = std::make_unique<Engine>(std::move(config));
    installSubsystems(*engine_);
    Engine* e = engine_.get();
    logger_.setClock([e] { return e->clockSeconds(); });
}

TestEngine::~TestEngine() {
    // The engine goes first, since it was given pointers to members of this object.
    engine_.reset();
    registry_.resetClassWideState();
}

GameObject& TestEngine::object(std::string_view nameOrPathEnd) {
    std::vector<GameObject*> found = findObjectsByPathEnd(*engine_, nameOrPathEnd, true);
    if (found.empty()) throw std::runtime_error("no object " + std::string(nameOrPathEnd));
    // A whole path (a top-level object's name among them) before a path end deeper down.
    for (GameObject* o : found)
        if (o->path() == nameOrPathEnd) return *o;
    // When no match is a whole path, the first one found is returned; no match at all throws.
    return *found.front();
}

void TestEngine::run(double seconds, float dt) {
    // Rounding matters because dt is a float: 1 s at 0.1f divides to just under 10, which
    // truncation would make 9 frames.
    int n = static_cast<int>(std::lround(seconds / dt));
    frames(n, dt);
}

void TestEngine::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_->tick(dt);
}

void TestEngine::load(const std::string& json, const std::string& name, int buildIndex) {
    bool ok = engine_->loadSceneFromJson(name, nlohmann::json::parse(json), buildIndex);
    if (!ok) {
        std::string all;
        for (auto& e : engine_->contentErrors()) all += e.toString() + "\n";
        // FAIL returns from this function only, so the calling test goes on unless it checks for
        // the failure. Malformed JSON throws earlier, in the parse.
        FAIL() << "scene did not load:\n" << all;
    }
}

}  // namespace md::test
