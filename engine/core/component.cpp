/*
 * Carries out a component's enabling, routines and delayed calls, mostly by passing them to the
 * scheduler or lifecycle of its object's engine, so most calls need the component to be on an
 * object already. A delayed call is a heap node that sits both in its component's linked list and
 * among the scheduler's timers. It leaves the list when it fires, is discarded or is cancelled.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/registry/registry.h"

namespace md {

// One delayed call of an operation by name, owned by its component until it fires or is dropped.
struct InvokeNode : TimerNode {
    const OpInfo* op = nullptr;
    InvokeNode* next = nullptr;
    InvokeNode* prev = nullptr;

    void unlink() {
        // A null owner marks a node already out of the list, so a second unlink does nothing.
        if (!owner) return;
        if (prev) prev->next = next;
        else owner->invokes_ = next;
        // With A at the head and B after it, unlinking A makes B the head and clears B's prev.
        if (next) next->prev = prev;
        prev = next = nullptr;
        owner = nullptr;
    }
    void fire() override {
        // Copied out because the node is freed before the call: the operation may then cancel or
        // repeat its own invoke without meeting this node.
        Component* target = owner;
        const OpInfo* operation = op;
        unlink();
        delete this;
        operation->call(*target, Arg{});
    }
    void discard() override {
        unlink();
        delete this;
    }
};

SlotPool* componentPoolOf(Engine& engine) { return engine.componentPool(); }

SlotPool* framePoolOf(const Component& owner) {
    return owner.object_ ? owner.object_->engine().scheduler().framePool() : nullptr;
}

Component::~Component() {
    // The engine drops routines and delayed calls before it destroys a component; this only
    // covers components torn down some other way.
    if (object_ && (invokes_ || routines_)) {
        cancelInvoke();
        stopAllRoutines();
    }
}

Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::className() const { return class_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes; no hook is due until the object is active.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (on) engine().lifecycle().enable(*this);
    else engine().lifecycle().disable(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::startRoutine(std::string name, Routine routine) {
    engine().scheduler().start(*this, std::move(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) { engine().scheduler().stop(*this, name); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }
bool Component::isRoutineRunning(std::string_view name) const {
    return object_ && object_->engine().scheduler().count(*this, name) > 0;
}

void Component::invoke(std::string_view opName, float seconds) {
    const OpInfo* op = class_->op(opName);
    // Firing passes an empty Arg, so an operation that takes a parameter is refused here.
    if (!op || op->param != ParamKind::None) {
        engine().log().warning("invoke: " + class_->name + " has no operation \"" + std::string(opName) +
                               "\" without an argument");
        return;
    }
    auto* node = new InvokeNode;
    node->owner = this;
    node->op = op;
    // New nodes go in at the head, and invoking one operation twice leaves two separate calls
    // pending.
    node->next = invokes_;
    if (invokes_) invokes_->prev = node;
    invokes_ = node;
    engine().scheduler().addTimer(*node, seconds, true);
}

template <class Pred>
void Component::dropInvokes(Pred&& drop) {
    for (InvokeNode* n = invokes_; n;) {
        // Read first, since unlink() clears n->next.
        InvokeNode* next = n->next;
        if (drop(*n)) {
            n->unlink();
            engine().scheduler().dropTimer(*n);
        }
        n = next;
    }
}

void Component::cancelInvoke() {
    dropInvokes([](const InvokeNode&) { return true; });
}

void Component::cancelInvoke(std::string_view opName) {
    dropInvokes([&](const InvokeNode& n) { return n.op->name == opName; });
}

bool Component::isInvoking(std::string_view opName) const {
    for (InvokeNode* n = invokes_; n; n = n->next)
        if (n->op->name == opName) return true;
    return false;
}

}  // namespace md
