#pragma once
// An engine for tests: headless, in-memory settings, a log kept in memory, frame times given
// explicitly. `TestEngine` registers the engine's, the packages' and the game's classes;
// `EngineTestEngine`, for the engine's own tests, only the engine's. Either adds any test classes a
// test registers before it creates the engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/registry/registry.h"
#include "packages/common/packages_setup.h"

namespace md::test {

class TestEngine {
public:
    // `extra` registers the test's own classes; `contentFolder` may be empty.
    explicit TestEngine(const std::function<void(Registry&)>& extra = {}, std::filesystem::path contentFolder = {},
                        std::unique_ptr<Settings> settings = nullptr, const pkg::PackageSetup& packages = {});
    ~TestEngine();

    Engine& engine() { return *engine_; }
    // The object at this path from the scene root, or else the first (in hierarchy order) whose
    // name or path end this is, shown or not; throws when there is none.
    GameObject& object(std::string_view nameOrPathEnd);
    Engine* operator->() { return engine_.get(); }
    Registry& registry() { return registry_; }
    MemorySink& log() { return sink_; }
    Platform& platform() { return platform_; }

    // Runs frames of `dt` until `seconds` of frame time have passed (rounded to whole frames).
    void run(double seconds, float dt = 1.0f / 60);
    void frames(int count, float dt = 1.0f / 60);
    // Loads a scene given as JSON text; fails the test on content errors.
    void load(const std::string& json, const std::string& name = "Test", int buildIndex = -1);

protected:
    struct EngineOnly {};
    TestEngine(EngineOnly, const std::function<void(Registry&)>& extra, std::filesystem::path contentFolder);

private:
    void create(const std::function<void(Registry&)>& extra, std::filesystem::path contentFolder,
                std::unique_ptr<Settings> settings);

    Registry registry_;
    Log logger_;
    MemorySink sink_;
    Platform platform_{logger_};
    std::unique_ptr<Engine> engine_;
};

// For the engine's own tests: nothing of the packages or the game is registered or installed.
class EngineTestEngine : public TestEngine {
public:
    explicit EngineTestEngine(const std::function<void(Registry&)>& extra = {},
                              std::filesystem::path contentFolder = {})
        : TestEngine(EngineOnly{}, extra, std::move(contentFolder)) {}
};

}  // namespace md::test
