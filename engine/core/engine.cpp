/*
 * Drives the frame and brings objects into and out of the scene. A tick first advances the clocks,
 * then passes control in a fixed order to the lifecycle, the subsystems and the scheduler, leaving
 * destroys and the scene switch until the hook passes are over. New objects are built here and
 * then handed to the lifecycle, which takes ownership of them. Scene loads go through the
 * switcher, a friend class that can reach unloadScene and reportContentErrors. Once shutdown has
 * run, a tick returns at once.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/heap_reuse.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_switcher.h"

namespace md {

Engine::Engine(EngineConfig config)
    : registry_(*config.registry),
      log_(*config.log),
      platform_(*config.platform),
      settings_(config.settings ? std::move(config.settings) : Settings::inMemory()),
      scheduler_(time_, log_),
      random_(config.seed) {
    keepFreedHeapForReuse();
    content_ = std::make_unique<ContentLibrary>(config.contentFolder, registry_);
    if (!config.contentFolder.empty()) {
        // Load errors do not stop construction: they are logged and stay in contentErrors_ for the
        // caller to check.
        content_->loadProject(contentErrors_);
        for (auto& e : contentErrors_) log_.error(e.toString());
        for (auto& axis : content_->axes()) input_.defineAxis(axis);
    }
}

Engine::~Engine() {
    shutdown();
    // Subsystems go after the objects whose components may still talk to them.
    roots_.clear();
    subsystems_.clear();
}

void Engine::addSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

// ---- the frame ---------------------------------------------------------------------------------

void Engine::tick(float realDeltaSeconds) {
    if (shutDown_) return;
    // A NaN, infinite or negative frame time counts as 0, so the unscaled clock cannot run
    // backwards, yet the rest of the frame still runs.
    float unscaled = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0.0f;
    unscaled = std::min(unscaled, Time::kMaximumDeltaTime);
    time_.frameCount_++;
    time_.unscaledDeltaTime_ = unscaled;
    time_.unscaledTime_ += unscaled;
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    clock_.store(time_.unscaledTime_, std::memory_order_relaxed);
    scheduler_.beginFrame();

    // 1. Fixed steps.
    time_.fixedAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    // With a step of 0.02, a scaled frame of 0.05 runs two steps and carries 0.01 into the next
    // frame. The 1e-7 tolerance lets a sum that rounding left just short, such as 0.01999995,
    // count as a full step. At time scale 0 no step runs, whatever is left over.
    while (time_.timeScale_ > 0 && time_.fixedAccumulator_ + 1e-7 >= step) {
        time_.fixedAccumulator_ -= step;
        time_.inFixedStep_ = true;
        // Starts run again before each step, so a start left pending by one step need not wait for
        // the next frame.
        lifecycle_.runPendingStarts();
        lifecycle_.runHook(kFixedUpdate);
        for (auto& s : subsystems_) s->fixedStep(time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
    }
    // 2. Input.
    input_.sample();
    for (auto& s : subsystems_) s->afterInput();
    // 3. Starts, then updates.
    lifecycle_.runPendingStarts();
    lifecycle_.runHook(kUpdate);
    // 4. Routines and delayed calls.
    scheduler_.runDue();
    // 5.
    lifecycle_.runHook(kLateUpdate);
    // 6. UI animation. 7. Rendering.
    for (auto& s : subsystems_) s->animate(time_.deltaTime_, unscaled);
    for (auto& s : subsystems_) s->render();
    // 8.
    scheduler_.runEndOfFrame();
    // 9. Destroys, then the scene switch.
    lifecycle_.processDestroys();
    scenes_.switchIfRequested();
    // Comes after the destroys and the scene switch so that holes they leave in the hook lists are
    // closed before the next frame's passes.
    lifecycle_.compactHooks();
}

void Engine::restoreTime(const Time::Snapshot& s) {
    time_.time_ = s.time;
    time_.unscaledTime_ = s.unscaledTime;
    time_.fixedAccumulator_ = s.fixedAccumulator;
    time_.setTimeScale(s.timeScale);
    clock_.store(time_.unscaledTime_, std::memory_order_relaxed);
}

void Engine::startClocksAfresh() {
    // Both shifts must be taken before restoreTime overwrites the clocks. At a scaled time of 12.5
    // the shift is -12.5, so a wait due at 14 becomes due at 1.5 and still has 1.5 seconds left.
    const double scaledBy = -time_.time_, unscaledBy = -time_.unscaledTime_;
    restoreTime(Time::Snapshot{});
    time_.deltaTime_ = 0;
    time_.unscaledDeltaTime_ = 0;
    scheduler_.clocksShifted(scaledBy, unscaledBy);
}

// ---- objects -----------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(owned));
    lifecycle_.adopt(std::move(v));
    // The object has already joined the top level by now; passing false keeps its local placement,
    // which then counts relative to the parent.
    if (parent) o.setParent(parent, false);
    return o;
}

GameObject* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation, GameObject* parent) {
    if (!t) {
        log_.error("instantiate: no template given");
        return nullptr;
    }
    SceneBuilder builder(*this, *content_);
    SceneBuilder::Result built = builder.buildTemplate(*t.get());
    // A template must build into exactly one top-level object. Otherwise whatever was built is
    // freed with the result and the caller gets null.
    if (!built.errors.empty() || built.roots.size() != 1) {
        for (auto& e : built.errors) log_.error(e.toString());
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(built.roots.front());
    GameObject& o = *owned;
    o.setName(o.name() + "(Clone)");
    o.setParentLink(parent);
    o.transform().setPosition(position);
    o.transform().setRotation(rotation);
    o.setParentLink(nullptr);
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(owned));
    // Name and placement are set before the object is adopted, because its first hooks run during
    // this call and should see them.
    if (!parent) {
        lifecycle_.adopt(std::move(v));
        return &o;
    }
    // Under a parent: placed in world space, then joined to the parent's children.
    Vec3 local = parent->transform().inverseTransformPoint(position);
    // Undoes the parent's rotation first: under a parent turned 30 degrees about an axis, a wanted
    // world turn of 90 about the same axis becomes a local turn of 60.
    Quat localRotation = parent->transform().rotation().inverse() * rotation;
    o.setParentLink(parent);
    o.transform().setLocalPosition(local);
    o.transform().setLocalRotation(localRotation);
    lifecycle_.adoptUnder(std::move(v.front()), *parent);
    return &o;
}

GameObject* Engine::instantiate(const TemplateRef& t) {
    // An empty reference goes straight to the other overload, which logs it and returns null; the
    // code below would dereference it.
    if (!t) return instantiate(t, {}, Quat::identity());
    SceneBuilder builder(*this, *content_);
    Vec3 p;
    Quat r;
    builder.templatePlacement(*t.get(), p, r);
    return instantiate(t, p, r);
}

void Engine::dontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

GameObject* Engine::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view top = nameOrPath.substr(0, slash);
        for (auto& r : roots_) {
            // For "HUD/InGame" the top-level name is "HUD" and the rest is looked up below it.
            // Several roots may share that name, so a miss or an inactive match moves on to the
            // next one.
            if (!r || !r->activeInHierarchy() || r->name() != top) continue;
            GameObject* o = r->findChild(nameOrPath.substr(slash + 1));
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    eachActiveObject([&](GameObject& o) {
        if (o.name() == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

void Engine::shutdown() {
    if (shutDown_) return;
    eachActiveObject([](GameObject& o) {
        // Indexed, with the size read again each time, so a hook that adds a component to its own
        // object does not break the loop.
        for (size_t i = 0; i < o.components().size(); ++i) o.components()[i]->onApplicationQuit();
        return true;
    });
    shutDown_ = true;
    while (!roots_.empty()) lifecycle_.destroyNow(*roots_.back());
}

// ---- scenes ------------------------------------------------------------------------------------

bool Engine::loadSceneNow(const std::string& name) { return scenes_.loadNow(name); }

bool Engine::loadSceneFromJson(const std::string& name, const nlohmann::json& scene, int buildIndex) {
    return scenes_.loadFromJson(name, scene, buildIndex);
}

void Engine::reportContentErrors(const std::vector<ContentError>& errors) {
    for (auto& e : errors) log_.error(e.toString());
    contentErrors_.insert(contentErrors_.end(), errors.begin(), errors.end());
}

void Engine::unloadScene(const std::string& nextName, int nextBuildIndex) {
    for (auto& s : subsystems_) s->beforeSceneUnload();
    lifecycle_.tearDownOldScene();
    for (auto& s : subsystems_) s->sceneStarting(nextName, nextBuildIndex);
}

}  // namespace md
