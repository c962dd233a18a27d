#pragma once
// Keeps every suspended routine and delayed call and resumes each at its moment: scaled and real
// waits from two time-ordered queues at step 4 of the frame, next-frame waits at step 4 of the
// following frame, end-of-frame waits at step 8. Next-frame and end-of-frame waits resume in the
// order they began.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/routine/timer_queue.h"

namespace md {

class Log;

class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) { lists_.scheduler = this; }
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once, inside the caller, up to its first wait.
    void start(Component& owner, std::string name, Routine routine);
    // Ends every routine of `owner` started under `name`.
    void stop(Component& owner, std::string_view name);
    void stopAll(Component& owner);
    int count(const Component& owner, std::string_view name) const;

    // Timers for delayed calls and delayed destroys; `scaled` picks the clock.
    void addTimer(TimerNode& node, float seconds, bool scaled);
    // Takes a queued timer back and discards it; one set aside by the pass now running is only
    // marked, and that pass discards it at its turn.
    void dropTimer(TimerNode& node);

    // Frame steps. `beginFrame` comes first in a frame: the next-frame waits begun before it are
    // the ones step 4 of this frame resumes.
    void beginFrame();
    void runDue();
    void runEndOfFrame();

    // Called by the waits.
    void sleep(Routine::promise_type& p, float seconds, bool scaled);
    void resume(Routine::promise_type& p);

    // The clocks were set back or on by these amounts: every wait keeps the time it has left.
    void clocksShifted(double scaledBy, double unscaledBy);

    // Where the frames of routines of this engine's components come from.
    SlotPool* framePool() const { return framePool_.get(); }

    size_t sleepingCount() const { return scaled_.size() + real_.size(); }

private:
    using Promise = Routine::promise_type;
    void runQueue(TimerQueue& queue, double now);
    void cancel(Promise& p);
    void unlink(Promise& p);
    void finish(Promise& p);
    // A routine that returned from its run finished or stopped: reports its error, if any, and ends it.
    void endRun(Promise& p);

    const Time& time_;
    Log& log_;
    SlotPool::Owner framePool_;
    TimerQueue scaled_;
    TimerQueue real_;
    std::vector<TimerNode*> due_;
    std::vector<TimerNode*> heldBack_;
    FrameWaitLists lists_;
    std::vector<Promise*> thisFrame_;  // the next-frame waits this frame's step 4 resumes
    std::vector<Promise*> working_;
    // The names routines were started under. A routine names its own by pointer, which keeps its
    // frame a cache line smaller; the names are those of a game's routines, a few dozen at most.
    std::set<std::string, std::less<>> names_;
};

}  // namespace md
