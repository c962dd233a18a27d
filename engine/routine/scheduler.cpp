#include "engine/routine/scheduler.h"

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace md {
namespace {

// Frame times are sums of floats; a wait that lands within this of its moment counts as due, so
// a 2 s wait at 1/60 s frames ends on the 120th frame and not the 121st.
constexpr double kTimeEpsilon = 1e-6;

// Routines that wake in turn among many sleepers have long left the processor's caches by their
// turn: each turn would wait on memory for the node (a routine's coroutine frame, in which the
// promise sits behind the frame's two resume pointers) and then for its component. Both are
// fetched some turns ahead, the component once the node that names it has arrived. Each line
// fetched costs the waking crowd about as much as a line waited for costs a few: only the lines
// a turn uses are fetched.
constexpr size_t kNodeAhead = 32;
constexpr size_t kOwnerAhead = 16;
// Of a routine's frame, the first line (resume pointers and what the pass uses of the promise) and
// the third (the first of the routine's locals); the second holds what is used only at start, stop
// and end.
constexpr int kNodeLines[] = {0, 2};
// Of the component, the line where its class's own fields begin, just past the engine's part:
// what a routine's body works on. The engine's part is read only when a routine ends.
constexpr size_t kOwnerFields = sizeof(Component);
constexpr ptrdiff_t kFrameHeader = 2 * sizeof(void*);

[[gnu::always_inline]] inline void prefetchNode(const TimerNode* node) {
    const char* frame = reinterpret_cast<const char*>(node) - kFrameHeader;
    for (int line : kNodeLines) __builtin_prefetch(frame + 64 * line, 1);
}

[[gnu::always_inline]] inline void prefetchOwner(const TimerNode* node) {
    if (const auto* owner = reinterpret_cast<const char*>(node->owner)) __builtin_prefetch(owner + kOwnerFields, 1);
}

// Inlined by force: GCC 12 drops the prefetches of this helper as a call without effect.
[[gnu::always_inline]] inline void prefetchTurn(const std::vector<TimerNode*>& due, size_t i) {
    if (i + kNodeAhead < due.size()) prefetchNode(due[i + kNodeAhead]);
    if (i + kOwnerAhead < due.size()) prefetchOwner(due[i + kOwnerAhead]);
}

}  // namespace

void Routine::promise_type::fire() { lists->scheduler->resume(*this); }

void WaitScaledSeconds::await_suspend(Routine::handle_type h) const {
    h.promise().lists->scheduler->sleep(h.promise(), seconds, true);
}
void WaitRealSeconds::await_suspend(Routine::handle_type h) const {
    h.promise().lists->scheduler->sleep(h.promise(), seconds, false);
}

Scheduler::~Scheduler() {
    // Everything still suspended is dropped without running further.
    std::vector<TimerNode*> nodes;
    scaled_.forEach([&](TimerNode* n) { nodes.push_back(n); });
    real_.forEach([&](TimerNode* n) { nodes.push_back(n); });
    scaled_.clear();
    real_.clear();
    for (TimerNode* n : nodes) n->discard();
    for (auto* list : {&thisFrame_, &lists_.nextFrame, &lists_.endOfFrame})
        for (Promise* p : *list) Routine::handle_type::from_promise(*p).destroy();
}

void Scheduler::start(Component& owner, std::string name, Routine routine) {
    Routine::handle_type h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy()) {
        log_.warning("routine \"" + name + "\" of " + owner.className() + " on \"" + owner.gameObject().name() +
                     "\" not started: the object is inactive");
        h.destroy();
        return;
    }
    Promise& p = h.promise();
    p.lists = &lists_;
    p.owner = &owner;
    p.name = &*names_.insert(std::move(name)).first;
    // Link at the front of the owner's list of live routines.
    p.nextInOwner = owner.routines_;
    if (owner.routines_) owner.routines_->prevInOwner = &p;
    owner.routines_ = &p;
    resume(p);
}

void Scheduler::resume(Promise& p) {
    p.wait = WaitKind::None;
    p.running = true;
    Routine::handle_type::from_promise(p).resume();
    p.running = false;
    if (p.finished || p.cancelled) [[unlikely]]
        endRun(p);
}

void Scheduler::endRun(Promise& p) {
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log_.error("routine \"" + *p.name + "\" stopped by an error: " + e.what());
        } catch (...) {
            log_.error("routine \"" + *p.name + "\" stopped by an error");
        }
    }
    finish(p);
}

void Scheduler::sleep(Promise& p, float secs, bool scaled) {
    if (p.cancelled) return;
    p.wait = scaled ? WaitKind::Scaled : WaitKind::Real;
    p.due = (scaled ? time_.time() : time_.unscaledTime()) + (secs > 0 ? secs : 0);
    p.frame = static_cast<uint32_t>(time_.frameCount());
    (scaled ? scaled_ : real_).push(&p);
}

void Scheduler::addTimer(TimerNode& node, float secs, bool scaled) {
    node.due = (scaled ? time_.time() : time_.unscaledTime()) + (secs > 0 ? secs : 0);
    node.frame = static_cast<uint32_t>(time_.frameCount());
    (scaled ? scaled_ : real_).push(&node);
}

void Scheduler::dropTimer(TimerNode& node) {
    if (scaled_.remove(&node) || real_.remove(&node)) node.discard();
    else node.dead = true;  // set aside by the pass now running, which discards it at its turn
}

void Scheduler::clocksShifted(double scaledBy, double unscaledBy) {
    scaled_.shiftClock(scaledBy, time_.time());
    real_.shiftClock(unscaledBy, time_.unscaledTime());
}

void Scheduler::runQueue(TimerQueue& queue, double now) {
    // Everything due is taken out at once and set aside: one cancelled before its turn comes is
    // discarded at its turn instead of fired. Entries that began this frame are due at the
    // earliest in the next one; they are put back after the pass.
    due_.clear();
    queue.takeDue(now + kTimeEpsilon, due_);
    heldBack_.clear();
    const auto frame = static_cast<uint32_t>(time_.frameCount());
    for (size_t i = 0; i < due_.size(); ++i) {
        prefetchTurn(due_, i);
        TimerNode* n = due_[i];
        if (n->dead) n->discard();
        else if (n->frame == frame) heldBack_.push_back(n);
        else n->fire();
    }
    for (TimerNode* n : heldBack_) {
        if (n->dead) n->discard();
        else queue.putBack(n);
    }
}

void Scheduler::beginFrame() {
    // Whatever began waiting from here on, this frame's own steps included, waits for the next one.
    thisFrame_.swap(lists_.nextFrame);
}

void Scheduler::runDue() {
    runQueue(scaled_, time_.time());
    runQueue(real_, time_.unscaledTime());
    // Those that wait again join lists_.nextFrame, not this list.
    for (Promise* p : thisFrame_) {
        if (p->cancelled) Routine::handle_type::from_promise(*p).destroy();
        else resume(*p);
    }
    thisFrame_.clear();
}

void Scheduler::runEndOfFrame() {
    working_.swap(lists_.endOfFrame);
    lists_.endOfFrame.clear();
    for (Promise* p : working_) {
        if (p->cancelled) Routine::handle_type::from_promise(*p).destroy();
        else resume(*p);
    }
    working_.clear();
}

void Scheduler::unlink(Promise& p) {
    if (!p.owner) return;
    if (p.prevInOwner) p.prevInOwner->nextInOwner = p.nextInOwner;
    else p.owner->routines_ = p.nextInOwner;
    if (p.nextInOwner) p.nextInOwner->prevInOwner = p.prevInOwner;
    p.prevInOwner = p.nextInOwner = nullptr;
    p.owner = nullptr;
}

void Scheduler::finish(Promise& p) {
    unlink(p);
    Routine::handle_type::from_promise(p).destroy();
}

void Scheduler::cancel(Promise& p) {
    if (p.cancelled) return;
    p.cancelled = true;
    unlink(p);
    if (p.running) return;  // destroyed when it returns to the scheduler
    switch (p.wait) {
        case WaitKind::Scaled:
        case WaitKind::Real: dropTimer(p); break;
        case WaitKind::NextFrame:
        case WaitKind::EndOfFrame: break;  // dropped when its list comes round, within this frame or the next
        case WaitKind::None: Routine::handle_type::from_promise(p).destroy(); break;
    }
}

void Scheduler::stop(Component& owner, std::string_view name) {
    auto known = names_.find(name);
    if (known == names_.end()) return;  // no routine was ever started under it
    for (Promise* p = owner.routines_; p;) {
        Promise* next = p->nextInOwner;
        if (p->name == &*known) cancel(*p);
        p = next;
    }
}

void Scheduler::stopAll(Component& owner) {
    while (owner.routines_) cancel(*owner.routines_);
}

int Scheduler::count(const Component& owner, std::string_view name) const {
    int n = 0;
    for (Promise* p = owner.routines_; p; p = p->nextInOwner)
        if (*p->name == name) ++n;
    return n;
}

}  // namespace md
