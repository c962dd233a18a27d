#include "engine/core/lifecycle.h"

#include <algorithm>
#include <iterator>

#include "engine/log/log.h"
#include "engine/registry/registry.h"
#include "engine/routine/scheduler.h"

namespace md {
namespace {

// The position in this table is also the index into `hooks_` and `hookSlot_`, and `runHook` uses
// the same order.
constexpr unsigned kHookBits[3] = {kFixedUpdate, kUpdate, kLateUpdate};

// A destroy asked for with a delay, waiting in the scaled-time queue.
template <class T>
struct DelayedDestroy : TimerNode {
    Lifecycle* lifecycle = nullptr;
    Handle<T> target;
    void fire() override {
        // Both members are copied out first, since the node deletes itself before the request is
        // made. The handle is empty if the target died during the delay, and nothing happens then.
        Lifecycle* l = lifecycle;
        T* t = target.get();
        delete this;
        if (t) l->requestDestroy(*t, 0);
    }
    void discard() override { delete this; }
};

}  // namespace

// ---- behaviours --------------------------------------------------------------------------------

void Lifecycle::addToHooks(Component& c) {
    // A negative slot means the component is not in that list, so a second call adds nothing
    // twice.
    for (int h = 0; h < 3; ++h)
        if ((c.class_->hooks & kHookBits[h]) && c.hookSlot_[h] < 0) hooks_[h].add(&c, c.hookSlot_[h]);
}

void Lifecycle::enable(Component& c) {
    if (c.enabledCalled_) return;
    // Set before `onEnable`, so a nested enable returns at once and a disable from inside the
    // callback is seen as a real change.
    c.enabledCalled_ = true;
    if (c.started_) {
        addToHooks(c);
    } else if (!c.pendingStart_) {
        // The flag keeps one queue entry per component, even if it is disabled and enabled again
        // before its start.
        c.pendingStart_ = true;
        pendingStarts_.emplace_back(&c);
    }
    c.onEnable();
}

void Lifecycle::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    for (int h = 0; h < 3; ++h) hooks_[h].remove(c.hookSlot_[h]);
    c.onDisable();
}

void Lifecycle::attached(GameObject& o, Component& c) {
    if (!o.activeInHierarchy_) return;
    c.awoken_ = true;
    c.awake();
    // `awake` may have switched the component or its object off, so both are read again.
    if (c.enabled_ && o.activeInHierarchy_) enable(c);
}

void Lifecycle::runPendingStarts() {
    // Index loop: a start may enable others, whose starts join this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Empty when the component was destroyed while it waited.
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->pendingStart_ = false;
        // A component disabled before its start is dropped here; with `pendingStart_` cleared, its
        // next enable queues it again.
        if (c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->start();
        // If `start` disabled the component it stays out of the lists; `started_` is now true, so
        // the next enable adds it directly.
        if (c->enabledCalled_) addToHooks(*c);
    }
    pendingStarts_.clear();
}

void Lifecycle::runHook(unsigned hook) {
    for (int h = 0; h < 3; ++h) {
        if (hook != kHookBits[h]) continue;
        // Members of one class in a row are called by that class's own loop (ClassInfo::runHook).
        hooks_[h].eachRun([h](const std::vector<Component*>& items, size_t i, size_t end) {
            return items[i]->classInfo().runHook[h](items, i, end);
        });
    }
}

void Lifecycle::compactHooks() {
    for (int h = 0; h < 3; ++h) hooks_[h].compact([h](Component* c) -> int& { return c->hookSlot_[h]; });
}

// ---- objects -----------------------------------------------------------------------------------

void Lifecycle::refreshHierarchy(GameObject& o) {
    // The parent's flag must be settled before the children read it, hence top down.
    o.activeInHierarchy_ = o.active_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    for (auto& child : o.children_) refreshHierarchy(*child);
}

void Lifecycle::runEnableCallbacks(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Per component: awake, then onEnable, before the next component.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
            // The object was switched off by its own component. The remaining components and
            // children are left for the next activation, where `awoken_` and `enabledCalled_` skip
            // what was already done.
            if (!o.activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.enabledCalled_) {
            enable(c);
            if (!o.activeInHierarchy_) return;
        }
    }
    // A copy of the children, since a callback may move them.
    size_t base = scratch_.size();
    for (auto& child : o.children_) scratch_.push_back(child.get());
    size_t end = scratch_.size();
    // Read by index because nested calls push onto `scratch_` and may move its storage. They trim
    // back to their own base, so the entries from `base` to `end` stay intact.
    for (size_t i = base; i < end; ++i) {
        GameObject* child = scratch_[i];
        // A child moved elsewhere by a callback is skipped, since `reparent` deals with its
        // activation.
        if (child->parent_ == &o) runEnableCallbacks(*child);
    }
    scratch_.resize(base);
}

void Lifecycle::runDisableCallbacks(GameObject& top) {
    // First every affected object leaves the hierarchy, then their components hear of it.
    size_t base = scratch_.size();
    auto collect = [this](auto& self, GameObject& o) -> void {
        // Below an inactive object everything is already inactive, so the subtree is skipped.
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
            // Routines stop before `onDisable` runs, and also for components that were already
            // disabled.
            scheduler_.stopAll(c);
            disable(c);
        }
    }
    scratch_.resize(base);
}

void Lifecycle::activated(GameObject& o) {
    refreshHierarchy(o);
    runEnableCallbacks(o);
}

void Lifecycle::deactivated(GameObject& o) { runDisableCallbacks(o); }

void Lifecycle::markInScene(GameObject& o) {
    o.inScene_ = true;
    for (auto& child : o.children_) markInScene(*child);
}

void Lifecycle::adopt(Roots roots) {
    // Every new root is linked, marked and refreshed before the first callback, so an `awake` can
    // find objects of roots later in the list.
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->setParentLink(nullptr);
        markInScene(*r);
        refreshHierarchy(*r);
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    for (GameObject* r : added) runEnableCallbacks(*r);
}

void Lifecycle::adoptUnder(std::unique_ptr<GameObject> owned, GameObject& parent) {
    GameObject& o = *owned;
    markInScene(o);
    // The link comes before activation, because `refreshHierarchy` reads the parent's flag.
    o.setParentLink(&parent);
    parent.children_.push_back(std::move(owned));
    activated(o);
}

std::unique_ptr<GameObject> Lifecycle::detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    // From the back: shutdown takes the last root each time, so tearing down stays linear.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &o; });
    if (it == list.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    // A reverse iterator's `base()` lies one element further on. For the last of three,
    // `it.base()` is the end, while `next(it).base()` points to index 2, the slot to erase.
    list.erase(std::next(it).base());
    return owned;
}

void Lifecycle::reparent(GameObject& o, GameObject* newParent, bool keepWorld) {
    if (!o.inScene_ || (newParent && !newParent->inScene_)) {
        log_.warning("setParent: \"" + o.name() + "\" is not in the scene");
        return;
    }
    // World placement must be read before the link changes, as it depends on the old parents.
    Vec3 worldPosition = o.transform().position();
    Quat worldRotation = o.transform().rotation();
    bool wasActive = o.activeInHierarchy_;
    std::unique_ptr<GameObject> owned = detach(o);
    o.setParentLink(newParent);
    if (newParent) {
        // Only a top-level object's flag counts for persistence, so an object moved under a parent
        // follows its root and does not regain the flag when moved back to the top.
        o.persistent_ = false;
        newParent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    if (keepWorld) {
        o.transform().setPosition(worldPosition);
        o.transform().setRotation(worldRotation);
    }
    // The stored flag still describes the old place. An active object moved under an inactive
    // parent gets disable callbacks, the reverse gets activated, and a move without a change runs
    // neither.
    bool nowActive = o.active_ && (!newParent || newParent->activeInHierarchy_);
    if (wasActive && !nowActive) runDisableCallbacks(o);
    else if (!wasActive && nowActive) activated(o);
}

// ---- destroying --------------------------------------------------------------------------------

template <class T>
void Lifecycle::requestDestroyOf(T& target, float delay, std::vector<Handle<T>>& queue) {
    if (delay > 0) {
        auto* node = new DelayedDestroy<T>;
        node->lifecycle = this;
        // `destroyRequested_` stays false while the timer waits, so an immediate destroy can still
        // overtake it.
        node->target = &target;
        scheduler_.addTimer(*node, delay, true);
        return;
    }
    // Repeated requests queue the target only once.
    if (target.destroyRequested_) return;
    target.destroyRequested_ = true;
    queue.emplace_back(&target);
}

void Lifecycle::requestDestroy(GameObject& object, float delay) { requestDestroyOf(object, delay, destroyObjects_); }

void Lifecycle::requestDestroy(Component& component, float delay) {
    requestDestroyOf(component, delay, destroyComponents_);
}

void Lifecycle::processDestroys() {
    // Index loops: an onDestroy may ask for more destroys, handled in this same pass.
    for (size_t i = 0; i < destroyObjects_.size() || i < destroyComponents_.size(); ++i) {
        // The handle is empty when the object already went together with an ancestor earlier in
        // the pass.
        if (i < destroyObjects_.size())
            if (GameObject* o = destroyObjects_[i].get()) destroyNow(*o);
        if (i < destroyComponents_.size())
            if (Component* c = destroyComponents_[i].get()) destroyNow(*c);
    }
    destroyObjects_.clear();
    destroyComponents_.clear();
}

// Routines and delayed calls end first, then the behaviour hears its onDestroy (once, and only
// when it ever woke).
void Lifecycle::endComponent(Component& c) {
    scheduler_.stopAll(c);
    c.cancelInvoke();
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
}

void Lifecycle::sendDestroy(GameObject& o) {
    // An object's components hear `onDestroy` before those of its children, while the whole
    // subtree still exists.
    for (size_t i = 0; i < o.components_.size(); ++i) endComponent(*o.components_[i]);
    size_t base = scratch_.size();
    for (auto& child : o.children_) scratch_.push_back(child.get());
    size_t end = scratch_.size();
    for (size_t i = base; i < end; ++i) sendDestroy(*scratch_[i]);
    scratch_.resize(base);
}

void Lifecycle::destroyNow(GameObject& o) {
    // `onDisable` goes to the whole subtree before the first `onDestroy`.
    if (o.activeInHierarchy_) runDisableCallbacks(o);
    sendDestroy(o);
    std::unique_ptr<GameObject> gone = detach(o);
    gone.reset();
}

void Lifecycle::destroyNow(Component& c) {
    disable(c);
    endComponent(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // Erasing the owning pointer deletes the component, so `c` must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

void Lifecycle::tearDownOldScene() {
    // In file order, each object gone before the next one hears its callbacks, as a destroy of
    // each would do; but each leaves an empty slot that the list closes up once at the end:
    // erasing every object from the front of the list shifted the rest each time (quadratic).
    std::vector<std::pair<GameObject*, size_t>> old;
    // The list is fixed before any callback, so roots added during the teardown are not part of
    // it.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i] && !roots_[i]->persistent_) old.emplace_back(roots_[i].get(), i);
    for (auto [o, slot] : old) {
        if (o->activeInHierarchy_) runDisableCallbacks(*o);
        sendDestroy(*o);
        // The remembered slot can be out of date: a callback that reparents a root erases an entry
        // and shifts the later ones, so the pointer is compared before the slot is emptied.
        if (slot < roots_.size() && roots_[slot].get() == o) roots_[slot].reset();
        else detach(*o).reset();  // a callback moved it
    }
    std::erase(roots_, nullptr);
}

}  // namespace md
