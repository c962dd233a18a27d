#pragma once
// A component of a scene object, with the whole lifecycle. Scripts derive from `Behaviour`
// (behaviour.h) and define only the hooks they need: the registry notices which hooks a class
// defines and the engine calls only those each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace md {

class Engine;
class GameObject;
class Transform;
struct ClassInfo;
class Collider;
struct Collision;
struct InvokeNode;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    // Components the engine makes (makeComponent) live in its pool, so that a crowd of behaviours
    // shares a few huge pages instead of lying among everything else on the heap; one made with
    // plain `new` comes from the heap. Either way the size handed back is the most-derived
    // class's, which the virtual destructor passes, so the pool knows where each came from.
    static void* operator new(std::size_t size) { return SlotPool::allocate(nullptr, size); }
    static void operator delete(void* component, std::size_t size) noexcept { SlotPool::free(component, size); }

    GameObject& gameObject() const { return *object_; }
    // Defined in game_object.h, inline: scripts reach their transform every frame.
    inline Transform& transform() const;
    Engine& engine() const;
    const ClassInfo& classInfo() const { return *class_; }
    const std::string& className() const;

    // A pass over many behaviours fetches each one's memory some turns ahead of its turn: first the
    // behaviour, then, once that is in, its object, where the transform a hook usually moves
    // lives (the first two cache lines of each). The behaviour is fetched by its place in the
    // list, which may be empty: a fetch of an address never faults, so the pass need not test the
    // place first. Forced inline: GCC 12 drops the prefetches of a call it does not inline.
    [[gnu::always_inline]] static void prefetchAt(const Component* c) {
        const auto at = reinterpret_cast<uintptr_t>(c);
        __builtin_prefetch(reinterpret_cast<const void*>(at));
        __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
    }
    [[gnu::always_inline]] void prefetchObject() const {
        __builtin_prefetch(object_);
        __builtin_prefetch(reinterpret_cast<const char*>(object_) + 64);
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order of engine.md.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    // Contacts, reported after each physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onCollisionExit(const Collision& /*contact*/) {}
    virtual void onParticleCollision(GameObject& /*struck*/) {}

    // Adds what the state dump should show beyond the registered fields (a text's string, an
    // image's opacity).
    virtual void describe(nlohmann::json& /*out*/) const {}

    // Routines. Starting one on an object that is not active in the hierarchy does nothing and
    // logs a warning.
    void startRoutine(std::string name, Routine routine);
    void startRoutine(Routine routine) { startRoutine(std::string(), std::move(routine)); }
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed calls of this component's registered operation `op` (no argument), in scaled time.
    void invoke(std::string_view op, float seconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

private:
    friend class Engine;
    friend class Lifecycle;
    friend class Scheduler;
    friend class GameObject;
    friend struct InvokeNode;
    friend SlotPool* framePoolOf(const Component& owner);

    // Drops the delayed calls for which `drop(node)` holds.
    template <class Pred>
    void dropInvokes(Pred&& drop);

    GameObject* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // between onEnable and onDisable
    bool destroyRequested_ = false;
    bool destroyed_ = false;  // onDestroy has run
    bool pendingStart_ = false;
    int hookSlot_[3] = {-1, -1, -1};
    Routine::promise_type* routines_ = nullptr;
    InvokeNode* invokes_ = nullptr;
};

// The pool an engine makes its components in.
SlotPool* componentPoolOf(Engine& engine);

// A new component of class T, from `pool` (or the heap without one).
template <class T>
std::unique_ptr<T> makeComponent(SlotPool* pool) {
    void* memory = SlotPool::allocate(pool, sizeof(T));
    try {
        return std::unique_ptr<T>(::new (memory) T());
    } catch (...) {
        SlotPool::free(memory, sizeof(T));
        throw;
    }
}

}  // namespace md
