#pragma once
// The scheduler's time-ordered store of timer nodes (sleeping routines, delayed calls).
//
// Waits of up to a few seconds go into a ring of buckets, one per 1/64 s of their clock: adding
// one is an append, and a frame takes out only the buckets its clock passed, sorting just those
// few nodes. A frame therefore costs in proportion to the nodes that come due, however many keep
// sleeping; a binary heap over every sleeper cost log(sleepers) cache misses per wake instead.
// Longer waits go into a min-heap whose top alone is looked at each frame. Every entry carries
// its own copy of the node's moment, so neither store reads the nodes, which lie all over the
// memory, to put them in order. A node knows where it sits, so stopping a routine takes it out at
// once.
//
// Nodes of equal moments come out in the order they were pushed: the scheduler pushes each wait as
// it begins. A bucket keeps its entries in the order they came, so they need no number of arrival
// (16 bytes an entry instead of 24: a third less to read per waking node); the heap numbers its
// own. A node of the heap began waiting before any node of the ring with the same moment: its
// moment was beyond the ring when it came, and the ring only moves on, or it was put back (below)
// by the pass of the frame in which it began.
#include <cstddef>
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
    // Puts back a node taken out in the frame in which it began waiting, for a later pass. It goes
    // to the heap, which a pass reads first: it began before anything queued since with its moment.
    void putBack(TimerNode* n);
    bool contains(const TimerNode* n) const;
    // Takes `n` out; false, doing nothing, when it is not in this queue.
    bool remove(TimerNode* n);
    // Takes out every node due at `limit` or earlier and appends it to `out`, in order of moment
    // and, for equal moments, of arrival, without touching the nodes themselves.
    void takeDue(double limit, std::vector<TimerNode*>& out);

    template <class F>
    void forEach(F f) const {
        for (const auto& bucket : ring_)
            for (const Entry& e : bucket)
                if (e.node) f(e.node);
        for (const HeapEntry& e : heap_) f(e.node);
    }
    void clear();
    // The clock was set back or on to `now`: every node's moment moves by `by`, so each keeps the
    // wait it has left, and the ring starts again at `now`.
    void shiftClock(double by, double now);

private:
    struct Entry {
        double due;
        TimerNode* node;  // none where a node was taken out: the bucket keeps its order
    };
    struct HeapEntry {
        double due;
        uint64_t arrival;  // ties between equal moments: first in, first out
        TimerNode* node;
    };
    // Taken entries being put in order when their buckets and the heap gave them out of it.
    struct Arrival {
        double due;
        size_t order;
        TimerNode* node;
    };
    static constexpr int64_t kBucketsPerSecond = 64;
    static constexpr int64_t kBuckets = 512;  // waits of up to 8 s go into the ring

    static bool before(const HeapEntry& a, const HeapEntry& b) {
        return a.due < b.due || (a.due == b.due && a.arrival < b.arrival);
    }
    void takeFromBucket(std::vector<Entry>& bucket, double limit);
    void sortTaken();

    // The heap of long waits.
    void heapPush(const HeapEntry& e);
    void heapRemoveAt(size_t i);
    void heapPlace(size_t i, const HeapEntry& e);
    void siftUp(size_t i);
    void siftDown(size_t i);

    // Bucket number b (floor(due * kBucketsPerSecond)) sits in ring_[b % kBuckets]; every node in
    // the ring has a bucket number in [cursor_, cursor_ + kBuckets), and every bucket before
    // cursor_ has been taken out. inRing_ counts the nodes, not the places left by nodes taken out.
    std::vector<std::vector<Entry>> ring_;
    int64_t cursor_ = 0;
    size_t inRing_ = 0;
    std::vector<std::vector<Entry>> spare_;  // storage of emptied buckets
    std::vector<HeapEntry> heap_;
    uint64_t heapArrivals_ = 0;
    std::vector<Entry> taken_;
    std::vector<Arrival> sorting_;
};

}  // namespace md
