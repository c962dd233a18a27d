#pragma once
// Resumable routines as C++20 coroutines. A function returning `Routine` may `co_await` one of the
// waits below; the engine's scheduler resumes it at the right step of a later frame:
//
//   Routine Door::open() {
//       co_await seconds(2);        // scaled game time; stands still while the time scale is 0
//       co_await realSeconds(1);    // real time, ignores the time scale
//       co_await nextFrame();
//       co_await endOfFrame();
//   }
//
// A routine belongs to the component that starts it (`startRoutine`) and ends when that
// component's object leaves the active hierarchy or the component is destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/slot_pool.h"

namespace md {

class Component;
class Scheduler;
class TimerQueue;
struct FrameWaitLists;

// The pool for the frames of routines of `owner`: its engine's, or none before it is attached.
SlotPool* framePoolOf(const Component& owner);

// Anything the scheduler keeps in a time-ordered queue: a sleeping routine, a delayed call.
// What a frame's pass reads and writes of a waking node lies in its first 40 bytes, so that for a
// routine it shares the coroutine frame's first cache line with the frame's resume pointers.
struct TimerNode {
    Component* owner = nullptr;  // the component it belongs to; none for a delayed destroy
    double due = 0;
    // The frame in which the wait began (its low 32 bits: a wait of 2^32 frames is years); nothing
    // wakes in that same frame.
    uint32_t frame = 0;
    // Where it was last queued: its place in that queue's bucket or heap. Taking a node out leaves
    // these as they were (the queue checks them before it trusts them), so that a frame's pass
    // touches each waking node only at its turn.
    int32_t queueSlot = -1;
    int16_t queueBucket = -1;  // or -1 for the heap of long waits
    bool dead = false;         // cancelled while set aside by a pass: discarded at its turn instead of fired
    virtual ~TimerNode() = default;
    virtual void fire() = 0;
    // Called for nodes still queued when the scheduler goes away.
    virtual void discard() = 0;
};

enum class WaitKind : uint8_t { None, Scaled, Real, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type : TimerNode {
        // Read or written at every wake: with the node's own fields (these four take the node's
        // last bytes), within the frame's first line.
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool cancelled = false;
        bool finished = false;
        FrameWaitLists* lists = nullptr;  // the scheduler's, and through them the scheduler
        // Read only when the routine starts, stops, ends or fails: the frame's second line, which a
        // routine that wakes in turn among many leaves in memory. The padding makes the promise
        // whole lines behind the frame's two resume pointers, so the routine's locals begin on the
        // third.
        const std::string* name = nullptr;  // kept by the scheduler, one copy of each name
        promise_type* prevInOwner = nullptr;
        promise_type* nextInOwner = nullptr;
        std::exception_ptr error;
        char toLineEnd[32] = {};

        // A member routine of a component (or one whose first parameter is a component) takes its
        // frame from the component's engine's pool; any other from the heap.
        static void* operator new(std::size_t size) { return SlotPool::allocate(nullptr, size); }
        template <class Self, class... Args>
        requires requires(Self& self) { framePoolOf(self); }
        static void* operator new(std::size_t size, Self& self, Args&... /*rest*/) {
            return SlotPool::allocate(framePoolOf(self), size);
        }
        static void operator delete(void* frame, std::size_t size) noexcept { SlotPool::free(frame, size); }

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Also reached after an error, so `finished` alone tells the scheduler to look further.
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        void fire() override;
        void discard() override { handle_type::from_promise(*this).destroy(); }
        // A wait for the next frame or the end of this one: the routine joins its list.
        void waitForFrameStep(WaitKind kind);
    };

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply dropped.
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    handle_type release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    handle_type handle_;
};

// GCC puts the promise right behind the frame's two resume pointers, and the locals behind it.
static_assert(2 * sizeof(void*) + sizeof(Routine::promise_type) == 128, "the promise ends the frame's second line");

// The scheduler's lists of routines waiting for a frame step, in the order they began waiting.
// They are kept apart from the scheduler so that these waits, the most frequent ones, join them
// inline in the routine's own code instead of through a call.
struct FrameWaitLists {
    Scheduler* scheduler = nullptr;
    std::vector<Routine::promise_type*> nextFrame;  // began since the last frame started
    std::vector<Routine::promise_type*> endOfFrame;
};

inline void Routine::promise_type::waitForFrameStep(WaitKind kind) {
    if (cancelled) return;  // stopped while running: the scheduler ends it when it returns
    wait = kind;
    (kind == WaitKind::NextFrame ? lists->nextFrame : lists->endOfFrame).push_back(this);
}

struct WaitScaledSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const { h.promise().waitForFrameStep(WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const { h.promise().waitForFrameStep(WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time. A wait of 0 still lasts until the next frame.
inline WaitScaledSeconds seconds(float s) { return {s}; }
// Seconds of real time, running while the time scale is 0.
inline WaitRealSeconds realSeconds(float s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
// Until step 8 of the current frame, after rendering.
inline WaitEndOfFrame endOfFrame() { return {}; }

}  // namespace md
