#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_builder.h"

namespace md {
namespace {

// A destroy asked for with a delay, waiting in the scaled-time queue.
struct DelayedDestroy : TimerNode {
    Engine* engine = nullptr;
    Handle<GameObject> object;
    Handle<Component> component;
    void fire() override {
        Engine* e = engine;
        GameObject* o = object.get();
        Component* c = component.get();
        delete this;
        if (o) e->destroy(*o);
        if (c) e->destroy(*c);
    }
    void discard() override { delete this; }
};

constexpr unsigned kHookBits[3] = {kFixedUpdate, kUpdate, kLateUpdate};

}  // namespace

Engine::Engine(EngineConfig config)
    : registry_(*config.registry),
      log_(*config.log),
      platform_(*config.platform),
      settings_(config.settings ? std::move(config.settings) : Settings::inMemory()),
      scheduler_(time_, log_),
      random_(config.seed) {
    content_ = std::make_unique<ContentLibrary>(config.contentFolder, registry_);
    if (!config.contentFolder.empty()) {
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
    float unscaled = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0.0f;
    unscaled = std::min(unscaled, Time::kMaximumDeltaTime);
    time_.frameCount_++;
    time_.unscaledDeltaTime_ = unscaled;
    time_.unscaledTime_ += unscaled;
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    clock_.store(time_.unscaledTime_, std::memory_order_relaxed);

    // 1. Fixed steps.
    time_.fixedAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    while (time_.timeScale_ > 0 && time_.fixedAccumulator_ + 1e-7 >= step) {
        time_.fixedAccumulator_ -= step;
        time_.inFixedStep_ = true;
        runPendingStarts();
        runHook(kFixedUpdate);
        for (auto& s : subsystems_) s->fixedStep(time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
    }
    // 2. Input.
    input_.sample();
    for (auto& s : subsystems_) s->afterInput();
    // 3. Starts, then updates.
    runPendingStarts();
    runHook(kUpdate);
    // 4. Routines and delayed calls.
    scheduler_.runDue();
    // 5.
    runHook(kLateUpdate);
    // 6. UI animation. 7. Rendering.
    for (auto& s : subsystems_) s->animate(time_.deltaTime_, unscaled);
    for (auto& s : subsystems_) s->render();
    // 8.
    scheduler_.runEndOfFrame();
    // 9. Destroys, then the scene switch.
    processDestroys();
    switchSceneIfRequested();
    compactHooks();
}

void Engine::runPendingStarts() {
    // Index loop: a start may enable others, whose starts join this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->pendingStart_ = false;
        if (c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->start();
        if (c->enabledCalled_)
            for (int h = 0; h < 3; ++h)
                if ((c->class_->hooks & kHookBits[h]) && c->hookSlot_[h] < 0) hooks_[h].add(c, c->hookSlot_[h]);
    }
    pendingStarts_.clear();
}

void Engine::runHook(unsigned hook) {
    switch (hook) {
        case kFixedUpdate: hooks_[0].each([](Component* c) { c->fixedUpdate(); }); break;
        case kUpdate: hooks_[1].each([](Component* c) { c->update(); }); break;
        case kLateUpdate: hooks_[2].each([](Component* c) { c->lateUpdate(); }); break;
        default: break;
    }
}

void Engine::compactHooks() {
    for (int h = 0; h < 3; ++h) hooks_[h].compact([h](Component* c) -> int& { return c->hookSlot_[h]; });
}

// ---- lifecycle ---------------------------------------------------------------------------------

void Engine::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (c.started_) {
        for (int h = 0; h < 3; ++h)
            if ((c.class_->hooks & kHookBits[h]) && c.hookSlot_[h] < 0) hooks_[h].add(&c, c.hookSlot_[h]);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.emplace_back(&c);
    }
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    for (int h = 0; h < 3; ++h) hooks_[h].remove(c.hookSlot_[h]);
    c.onDisable();
}

void Engine::refreshHierarchy(GameObject& o) {
    o.activeInHierarchy_ = o.active_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    for (auto& child : o.children_) refreshHierarchy(*child);
}

void Engine::runEnableCallbacks(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Per component: awake, then onEnable, before the next component.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
            if (!o.activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.enabledCalled_) {
            enableComponent(c);
            if (!o.activeInHierarchy_) return;
        }
    }
    // A copy of the children, since a callback may move them.
    size_t base = scratch_.size();
    for (auto& child : o.children_) scratch_.push_back(child.get());
    size_t end = scratch_.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* child = scratch_[i];
        if (child->parent_ == &o) runEnableCallbacks(*child);
    }
    scratch_.resize(base);
}

void Engine::runDisableCallbacks(GameObject& top) {
    // First every affected object leaves the hierarchy, then their components hear of it.
    size_t base = scratch_.size();
    auto collect = [this](auto& self, GameObject& o) -> void {
        if (!o.activeInHierarchy_) return;
        o.activeInHierarchy_ = false;
        scratch_.push_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    collect(collect, top);
    size_t end = scratch_.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* o = scratch_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            if (o->activeInHierarchy_) break;  // brought back meanwhile
            Component& c = *o->components_[k];
            scheduler_.stopAll(c);
            disableComponent(c);
        }
    }
    scratch_.resize(base);
}

void Engine::onObjectActivated(GameObject& o) {
    refreshHierarchy(o);
    runEnableCallbacks(o);
}

void Engine::onObjectDeactivated(GameObject& o) { runDisableCallbacks(o); }

void Engine::onComponentAttached(GameObject& o, Component& c) {
    if (!o.activeInHierarchy_) return;
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && o.activeInHierarchy_) enableComponent(c);
}

void Engine::markInScene(GameObject& o) {
    o.inScene_ = true;
    for (auto& child : o.children_) markInScene(*child);
}

void Engine::adopt(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->setParentLink(nullptr);
        markInScene(*r);
        refreshHierarchy(*r);
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    // Every object is in place, and findable, before the first awake runs.
    for (GameObject* r : added) runEnableCallbacks(*r);
}

std::unique_ptr<GameObject> Engine::detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    // From the back: shutdown takes the last root each time, so tearing down stays linear.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &o; });
    if (it == list.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(std::next(it).base());
    return owned;
}

void Engine::reparent(GameObject& o, GameObject* newParent, bool keepWorld) {
    if (!o.inScene_ || (newParent && !newParent->inScene_)) {
        log_.warning("setParent: \"" + o.name() + "\" is not in the scene");
        return;
    }
    Vec3 worldPosition = o.transform().position();
    Quat worldRotation = o.transform().rotation();
    bool wasActive = o.activeInHierarchy_;
    std::unique_ptr<GameObject> owned = detach(o);
    o.setParentLink(newParent);
    if (newParent) {
        o.persistent_ = false;
        newParent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    if (keepWorld) {
        o.transform().setPosition(worldPosition);
        o.transform().setRotation(worldRotation);
    }
    bool nowActive = o.active_ && (!newParent || newParent->activeInHierarchy_);
    if (wasActive && !nowActive) runDisableCallbacks(o);
    else if (!wasActive && nowActive) onObjectActivated(o);
}

// ---- objects -----------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(owned));
    adopt(std::move(v));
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
    if (!parent) {
        adopt(std::move(v));
        return &o;
    }
    // Under a parent: placed in world space, then joined to the parent's children.
    Vec3 local = parent->transform().inverseTransformPoint(position);
    Quat localRotation = parent->transform().rotation().inverse() * rotation;
    markInScene(o);
    o.setParentLink(parent);
    o.transform().setLocalPosition(local);
    o.transform().setLocalRotation(localRotation);
    parent->children_.push_back(std::move(v.front()));
    onObjectActivated(o);
    return &o;
}

GameObject* Engine::instantiate(const TemplateRef& t) {
    if (!t) return instantiate(t, {}, Quat::identity());
    SceneBuilder builder(*this, *content_);
    Vec3 p;
    Quat r;
    builder.templatePlacement(*t.get(), p, r);
    return instantiate(t, p, r);
}

void Engine::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        auto* node = new DelayedDestroy;
        node->engine = this;
        node->object = &object;
        scheduler_.addTimer(*node, delay, true);
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component, float delay) {
    if (delay > 0) {
        auto* node = new DelayedDestroy;
        node->engine = this;
        node->component = &component;
        scheduler_.addTimer(*node, delay, true);
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::dontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

GameObject* Engine::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view top = nameOrPath.substr(0, slash);
        for (auto& r : roots_) {
            if (!r->activeInHierarchy() || r->name() != top) continue;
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

void Engine::processDestroys() {
    // Index loops: an onDestroy may ask for more destroys, handled in this same pass.
    for (size_t i = 0; i < destroyObjects_.size() || i < destroyComponents_.size(); ++i) {
        if (i < destroyObjects_.size())
            if (GameObject* o = destroyObjects_[i].get()) destroyNow(*o);
        if (i < destroyComponents_.size())
            if (Component* c = destroyComponents_[i].get()) destroyNow(*c);
    }
    destroyObjects_.clear();
    destroyComponents_.clear();
}

void Engine::sendDestroy(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        scheduler_.stopAll(c);
        c.cancelInvoke();
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            c.onDestroy();
        }
    }
    size_t base = scratch_.size();
    for (auto& child : o.children_) scratch_.push_back(child.get());
    size_t end = scratch_.size();
    for (size_t i = base; i < end; ++i) sendDestroy(*scratch_[i]);
    scratch_.resize(base);
}

void Engine::destroyNow(GameObject& o) {
    if (o.activeInHierarchy_) runDisableCallbacks(o);
    sendDestroy(o);
    std::unique_ptr<GameObject> gone = detach(o);
    gone.reset();
}

void Engine::destroyNow(Component& c) {
    disableComponent(c);
    scheduler_.stopAll(c);
    c.cancelInvoke();
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::shutdown() {
    if (shutDown_) return;
    eachActiveObject([](GameObject& o) {
        for (size_t i = 0; i < o.components().size(); ++i) o.components()[i]->onApplicationQuit();
        return true;
    });
    shutDown_ = true;
    while (!roots_.empty()) destroyNow(*roots_.back());
}

// ---- scenes ------------------------------------------------------------------------------------

void Engine::loadScene(std::string_view name) { sceneRequest_ = {true, std::string(name), -1}; }

void Engine::loadScene(int buildIndex) { sceneRequest_ = {true, std::string(), buildIndex}; }

void Engine::switchSceneIfRequested() {
    if (!sceneRequest_.pending) return;
    SceneRequest request = std::move(sceneRequest_);
    sceneRequest_ = {};
    std::string name = request.name;
    if (request.index >= 0) {
        const auto& list = content_->buildList();
        if (static_cast<size_t>(request.index) >= list.size()) {
            contentErrors_.push_back(
                {"build.json", "scenes", "no scene at build index " + std::to_string(request.index)});
            log_.error(contentErrors_.back().toString());
            return;
        }
        name = list[static_cast<size_t>(request.index)];
    }
    loadSceneNow(name);
}

bool Engine::loadSceneNow(const std::string& name) {
    SceneBuilder builder(*this, *content_);
    SceneBuilder::Result built = builder.buildScene(name);
    return installScene(name, content_->buildIndexOf(name), std::move(built.roots), std::move(built.errors));
}

bool Engine::loadSceneFromJson(const std::string& name, const nlohmann::json& scene, int buildIndex) {
    SceneBuilder builder(*this, *content_);
    SceneBuilder::Result built = builder.buildFromJson(name + ".json", scene);
    return installScene(name, buildIndex, std::move(built.roots), std::move(built.errors));
}

bool Engine::installScene(const std::string& name, int buildIndex, std::vector<std::unique_ptr<GameObject>> built,
                          std::vector<ContentError> errors) {
    if (!errors.empty()) {
        // Nothing of a scene with errors runs; the current scene goes on.
        for (auto& e : errors) log_.error(e.toString());
        contentErrors_.insert(contentErrors_.end(), errors.begin(), errors.end());
        return false;
    }
    for (auto& s : subsystems_) s->beforeSceneUnload();
    std::vector<GameObject*> old;
    for (auto& r : roots_)
        if (!r->persistent_) old.push_back(r.get());
    for (GameObject* o : old) destroyNow(*o);
    sceneName_ = name;
    buildIndex_ = buildIndex;
    log_.debug("scene \"" + name + "\" loaded, build index " + std::to_string(buildIndex));
    adopt(std::move(built));
    return true;
}

}  // namespace md
