#pragma once
// The lifecycle of objects and behaviours: awake and onEnable as objects join the active hierarchy,
// onDisable as they leave it, the pending starts, the per-hook lists the frame walks, adoption of
// new top-level objects, re-parenting, and destroying (deferred to the end of the frame or delayed).
// The engine owns the top-level objects; this class keeps them in step with the rules of
// docs/engine.md.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/hook_list.h"

namespace md {

class Log;
class Scheduler;

class Lifecycle {
public:
    using Roots = std::vector<std::unique_ptr<GameObject>>;
    Lifecycle(Roots& roots, Scheduler& scheduler, Log& log) : roots_(roots), scheduler_(scheduler), log_(log) {}

    // Behaviours.
    void enable(Component& c);
    void disable(Component& c);
    void attached(GameObject& o, Component& c);
    void runPendingStarts();
    void runHook(unsigned hook);
    // Closes the holes left in the hook lists by behaviours that stopped running.
    void compactHooks();

    // Objects.
    void activated(GameObject& o);
    void deactivated(GameObject& o);
    // New top-level objects: every one is in place, and findable, before the first awake runs.
    void adopt(Roots roots);
    // A new object under `parent`, already placed; its callbacks run as it joins.
    void adoptUnder(std::unique_ptr<GameObject> o, GameObject& parent);
    void reparent(GameObject& o, GameObject* newParent, bool keepWorld);

    // Destroying: at the end of the frame, or `delay` seconds of scaled time later.
    void requestDestroy(GameObject& object, float delay);
    void requestDestroy(Component& component, float delay);
    void processDestroys();
    void destroyNow(GameObject& o);
    // At a scene switch: every top-level object not kept across scene loads, in file order.
    void tearDownOldScene();

private:
    template <class T>
    void requestDestroyOf(T& target, float delay, std::vector<Handle<T>>& queue);
    void destroyNow(Component& c);
    void sendDestroy(GameObject& o);
    void endComponent(Component& c);
    void runEnableCallbacks(GameObject& o);
    void runDisableCallbacks(GameObject& o);
    static void refreshHierarchy(GameObject& o);
    static void markInScene(GameObject& o);
    std::unique_ptr<GameObject> detach(GameObject& o);
    void addToHooks(Component& c);

    Roots& roots_;
    Scheduler& scheduler_;
    Log& log_;
    HookList hooks_[3];
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<GameObject*> scratch_;
};

}  // namespace md
