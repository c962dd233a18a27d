/*
 * Runs jobs one at a time on a worker thread and carries events back to whoever calls `deliver`.
 * `begin` queues a job and `finish` waits for the queue to drain, while `post` fills a separate
 * mailbox that the worker never reads. One mutex guards both queues, the flags and the chaos
 * settings.
 */
#include "packages/ads/network_thread.h"

#include <utility>

namespace pkg {

// The worker starts using the mutex and queues at once, so `worker_` has to stay the last member
// declared.
NetworkThread::NetworkThread() : worker_([this] { work(); }) {}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void NetworkThread::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Jobs still queued at shutdown run first; the loop ends only when stopping finds the
        // queue empty.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked so that the job itself can call `post`, which takes the same mutex.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void NetworkThread::run(std::function<void()> job) {
    begin(std::move(job));
    finish();
}

void NetworkThread::begin(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void NetworkThread::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void NetworkThread::post(const Event& event) {
    std::lock_guard lock(mutex_);
    int copies = chaos_.duplicateCallbacks ? 2 : 1;
    for (int i = 0; i < copies; ++i) mailbox_.push_back({event, chaos_.lateCallbacks});
}

void NetworkThread::deliver(float seconds) {
    std::vector<Event> due;
    {
        std::lock_guard lock(mutex_);
        // In arrival order: an event held back holds back the ones after it too.
        size_t n = 0;
        while (n < mailbox_.size() && mailbox_[n].dueIn <= 0) ++n;
        for (size_t i = 0; i < n; ++i) due.push_back(std::move(mailbox_[i].event));
        mailbox_.erase(mailbox_.begin(), mailbox_.begin() + static_cast<long>(n));
        // Events are tested before time is taken off: one held for 0.5 s with frames of 0.2 s goes
        // 0.3, 0.1, -0.1 and runs on the fourth call.
        for (Held& h : mailbox_) h.dueIn -= seconds;
    }
    // Outside the lock: a handler may ask the network for more, which posts again.
    for (Event& e : due) e();
}

void NetworkThread::setChaos(const AdChaos& chaos) {
    std::lock_guard lock(mutex_);
    chaos_ = chaos;
}

}  // namespace pkg
