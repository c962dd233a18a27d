#pragma once
// The scheduler's time-ordered store of timer nodes (sleeping routines, delayed calls).
//
// Waits of up to a few seconds go into a ring of buckets, one per 1/64 s of their clock: adding
// one is an append, and a frame takes out only the buckets its clock passed, sorting just those
// few nodes. A frame therefore costs in proportion to the nodes that come due, however many keep
// sleeping; a binary heap over every sleeper cost log(sleepers) cache misses per wake instead.
// Longer waits go into a min-heap whose top alone is looked at each frame. Every entry carries
// its own copy of (due, seq), so neither store reads the nodes, which lie all over the memory,
// to put them in order. A node knows where it sits, so stopping a routine takes it out at once.
#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"

namespace md {

class TimerQueue {
public:
    TimerQueue();

    bool empty() const { return size() == 0; }
    size_t size() const { return inRing_ + heap_.size(); }

    void push(TimerNode* n);
    bool contains(const TimerNode* n) const;
    // Takes `n` out; false, doing nothing, when it is not in this queue.
    bool remove(TimerNode* n);
    // Takes out every node due at `limit` or earlier and appends it to `out`, in (due, seq) order,
    // without touching the nodes themselves.
    void takeDue(double limit, std::vector<TimerNode*>& out);

    template <class F>
    void forEach(F f) const {
        for (const auto& bucket : ring_)
            for (const Entry& e : bucket) f(e.node);
        for (const Entry& e : heap_) f(e.node);
    }
    void clear();
    // The clock was set back or on to `now`: every node's moment moves by `by`, so each keeps the
    // wait it has left, and the ring starts again at `now`.
    void shiftClock(double by, double now);

private:
    struct Entry {
        double due;
        uint64_t seq;
        TimerNode* node;
    };
    static constexpr int64_t kBucketsPerSecond = 64;
    static constexpr int64_t kBuckets = 512;  // waits of up to 8 s go into the ring

    static bool before(const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); }
    void takeFromBucket(std::vector<Entry>& bucket, double limit);

    // The heap of long waits.
    void heapPush(const Entry& e);
    void heapRemoveAt(size_t i);
    void heapPlace(size_t i, const Entry& e);
    void siftUp(size_t i);
    void siftDown(size_t i);

    // Bucket number b (floor(due * kBucketsPerSecond)) sits in ring_[b % kBuckets]; every node in
    // the ring has a bucket number in [cursor_, cursor_ + kBuckets), and every bucket before
    // cursor_ has been taken out.
    std::vector<std::vector<Entry>> ring_;
    int64_t cursor_ = 0;
    size_t inRing_ = 0;
    std::vector<std::vector<Entry>> spare_;  // storage of emptied buckets
    std::vector<Entry> heap_;
    std::vector<Entry> taken_;
};

}  // namespace md
