#pragma once
// A simulated network's own thread. The network's clock runs there, so its events start there as
// a real network's native callbacks do; they wait in a mailbox until the main loop collects them,
// so the game's handlers only ever run on the main loop. The main loop waits for each clock step
// to finish before it collects, which keeps a run reproducible.
//
// Chaos (off by default) makes the hand-over misbehave as real networks sometimes do: every
// event twice, or every event held back for a while (so it can arrive after a scene change).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pkg {

struct AdChaos {
    bool duplicateCallbacks = false;  // every event is handed over twice
    bool rewardAfterClose = false;    // a watched video's reward comes after its close
    bool missingReward = false;       // a watched video's reward never comes
    float lateCallbacks = 0;          // seconds of frame time every event is held back
    bool loadsNeverFinish = false;    // a load that never finishes, on every network

    bool any() const {
        return duplicateCallbacks || rewardAfterClose || missingReward || lateCallbacks > 0 || loadsNeverFinish;
    }
};

class NetworkThread {
public:
    using Event = std::function<void()>;

    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Main loop: runs `job` on the network's thread and returns once it has run.
    void run(std::function<void()> job);
    // The same in two halves, so that several networks can step at once: `begin` hands the job
    // over, `finish` waits until every job handed over has run.
    void begin(std::function<void()> job);
    void finish();
    // Any thread: an event for the game, handed over at a later `deliver`.
    void post(const Event& event);
    // Main loop: runs the events that have arrived (and, under chaos, are due), in order.
    void deliver(float seconds);

    void setChaos(const AdChaos& chaos);
    bool onThisThread() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    struct Held {
        Event event;
        float dueIn;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Held> mailbox_;
    AdChaos chaos_;
    std::thread worker_;
};

}  // namespace pkg
