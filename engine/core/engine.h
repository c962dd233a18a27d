#pragma once
// The engine: owns the objects of the running scene and those kept across scene loads, the
// clocks, the scheduler of routines and delayed calls, input, the random source, and the
// services it was given (log, platform, settings, content). `tick` runs one frame in the order
// of the engine rules; tests call it with explicit frame times.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/platform/platform.h"
#include "engine/registry/content_error.h"
#include "engine/registry/template_ref.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_switcher.h"
#include "engine/settings/settings.h"

namespace md {

class Registry;
class ContentLibrary;

// A part of the engine that takes its turn in the frame (physics, UI, renderer).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Step 1, after the fixed updates of one fixed step: the physics step and its contacts.
    virtual void fixedStep(float /*dt*/) {}
    // Step 2, after input was sampled: pointer hit tests and button events.
    virtual void afterInput() {}
    // Step 6: UI animation.
    virtual void animate(float /*dt*/, float /*unscaledDt*/) {}
    // Step 7.
    virtual void render() {}
    // Before the objects of the old scene are torn down at a scene switch.
    virtual void beforeSceneUnload() {}
    // Once the old scene's objects are gone, before the new scene's objects wake.
    virtual void sceneStarting(const std::string& /*name*/, int /*buildIndex*/) {}
};

// The player's picture quality: shares of what scenes ask for, 1 being as written.
struct QualityScale {
    float particleDensity = 1;  // particles emitted, of each system's rate and bursts
    float fogDistance = 1;      // distance fog's start and end
    float resolutionScale = 1;  // of the screen's pixels the cameras draw (below 1: stretched up)
};

struct EngineConfig {
    const Registry* registry = nullptr;
    Log* log = nullptr;
    Platform* platform = nullptr;
    std::unique_ptr<Settings> settings;   // in-memory when not given
    std::filesystem::path contentFolder;  // empty: no content (tests build objects in code)
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `realDeltaSeconds` (capped at 1/3 s).
    void tick(float realDeltaSeconds);
    // Sends the application-quit hook to every component and tears every object down.
    void shutdown();

    // Services.
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    QualityScale& quality() { return quality_; }
    const QualityScale& quality() const { return quality_; }
    Log& log() { return log_; }
    Settings& settings() { return *settings_; }
    Platform& platform() { return platform_; }
    const Registry& registry() const { return registry_; }
    Scheduler& scheduler() { return scheduler_; }
    SlotPool* componentPool() const { return componentPool_.get(); }
    ContentLibrary* content() { return content_.get(); }

    void addSubsystem(std::unique_ptr<Subsystem> s);
    template <class S>
    S* subsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A copy of a template: named "<template root name>(Clone)", placed at `position` and
    // `rotation` (world), under `parent` when given. Its awake and onEnable run before this returns.
    GameObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* instantiate(const TemplateRef& t);  // at the placement stored in the template
    // Deferred to the end of the frame, or `delay` seconds of scaled time later.
    void destroy(GameObject& object, float delay = 0) { lifecycle_.requestDestroy(object, delay); }
    void destroy(Component& component, float delay = 0) { lifecycle_.requestDestroy(component, delay); }
    // Keeps the object's top-level ancestor across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        eachActiveObject([&](GameObject& o) {
            if (!found) found = o.get<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        eachActiveObject([&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // The first active object with this name, or at this path ("HUD/InGame").
    GameObject* find(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Calls f(object) on every object active in the hierarchy, top-level first then depth
    // first, until f returns false.
    template <class F>
    void eachActiveObject(F&& f) const {
        // An empty slot is an object of the old scene already gone during a scene switch.
        for (size_t i = 0; i < roots_.size(); ++i)
            if (roots_[i] && !visitActive(*roots_[i], f)) return;
    }

    // Scenes. Loads happen at the end of the frame.
    void loadScene(std::string_view name) { scenes_.request(name); }
    void loadScene(int buildIndex) { scenes_.request(buildIndex); }
    // Loads at once (start-up, tests); false when the scene has errors, which go to the log and
    // to contentErrors().
    bool loadSceneNow(const std::string& name);
    bool loadSceneFromJson(const std::string& name, const nlohmann::json& scene, int buildIndex = -1);
    const std::string& activeSceneName() const { return scenes_.sceneName(); }
    // Unscaled time, readable from any thread (for log clocks shared with worker threads).
    double clockSeconds() const { return clock_.load(std::memory_order_relaxed); }
    int activeSceneBuildIndex() const { return scenes_.buildIndex(); }
    // Content errors met while loading a scene; a runner stops on them.
    const std::vector<ContentError>& contentErrors() const { return contentErrors_; }
    // Puts the clocks where a snapshot found them (a replay's start); between frames only.
    void restoreTime(const Time::Snapshot& s);
    // Sets the clocks where a run's start has them (zero, the time scale 1, the fixed step at its
    // start), as if the run began now; pending waits keep the time they have left. Between frames
    // only: a timeline starts a scene this way to play it as a run begun at it plays it.
    void startClocksAfresh();

    // The lifecycle of objects and behaviours, for the kernel's own classes.
    Lifecycle& lifecycle() { return lifecycle_; }

private:
    template <class F>
    static bool visitActive(GameObject& o, F& f) {
        if (!o.activeInHierarchy()) return true;
        if (!f(o)) return false;
        for (size_t i = 0; i < o.children().size(); ++i)
            if (!visitActive(*o.children()[i], f)) return false;
        return true;
    }

    friend class SceneSwitcher;
    // Logs the errors and keeps them for contentErrors().
    void reportContentErrors(const std::vector<ContentError>& errors);
    // Tears down every top-level object not kept across scene loads, then tells the subsystems
    // which scene comes next.
    void unloadScene(const std::string& nextName, int nextBuildIndex);

    const Registry& registry_;
    Log& log_;
    Platform& platform_;
    std::unique_ptr<Settings> settings_;
    Time time_;
    Scheduler scheduler_;
    SlotPool::Owner componentPool_{SlotPool::kSmallestUnit};  // components in 16-byte steps, as the heap's
    Input input_;
    Random random_;
    QualityScale quality_;
    std::unique_ptr<ContentLibrary> content_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    Lifecycle lifecycle_{roots_, scheduler_, log_};
    SceneSwitcher scenes_{*this};
    std::vector<ContentError> contentErrors_;
    bool shutDown_ = false;
    std::atomic<double> clock_{0};
};

}  // namespace md
