#pragma once
// A binary min-heap of timer nodes ordered by (due, seq) that knows where each node sits, so a
// node can be taken out in O(log n) when its routine is stopped. Sleeping entries cost nothing
// per frame: only the top is looked at. Each entry carries its own copy of (due, seq), so sifting
// compares within the heap's array and does not read the nodes, which lie all over the heap
// memory and are mostly out of the processor's caches when many routines sleep.
#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"

namespace md {

class TimerQueue {
public:
    bool empty() const { return nodes_.empty(); }
    size_t size() const { return nodes_.size(); }
    TimerNode* top() const { return nodes_.front().node; }

    void push(TimerNode* n) {
        n->heapIndex = static_cast<int>(nodes_.size());
        nodes_.push_back({n->due, n->seq, n});
        siftUp(nodes_.size() - 1);
    }

    TimerNode* pop() {
        TimerNode* n = nodes_.front().node;
        removeAt(0);
        return n;
    }

    void remove(TimerNode* n) {
        if (n->heapIndex >= 0) removeAt(static_cast<size_t>(n->heapIndex));
    }

    template <class F>
    void forEach(F f) const {
        for (const Entry& e : nodes_) f(e.node);
    }
    void clear() {
        for (const Entry& e : nodes_) e.node->heapIndex = -1;
        nodes_.clear();
    }

private:
    struct Entry {
        double due;
        uint64_t seq;
        TimerNode* node;
    };

    static bool before(const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    }
    void place(size_t i, const Entry& e) {
        nodes_[i] = e;
        e.node->heapIndex = static_cast<int>(i);
    }
    void removeAt(size_t i) {
        nodes_[i].node->heapIndex = -1;
        Entry last = nodes_.back();
        nodes_.pop_back();
        if (i == nodes_.size()) return;
        place(i, last);
        siftUp(i);
        siftDown(static_cast<size_t>(last.node->heapIndex));
    }
    void siftUp(size_t i) {
        Entry e = nodes_[i];
        while (i > 0) {
            size_t parent = (i - 1) / 2;
            if (!before(e, nodes_[parent])) break;
            place(i, nodes_[parent]);
            i = parent;
        }
        place(i, e);
    }
    void siftDown(size_t i) {
        Entry e = nodes_[i];
        size_t count = nodes_.size();
        for (;;) {
            size_t child = 2 * i + 1;
            if (child >= count) break;
            if (child + 1 < count && before(nodes_[child + 1], nodes_[child])) ++child;
            if (!before(nodes_[child], e)) break;
            place(i, nodes_[child]);
            i = child;
        }
        place(i, e);
    }

    std::vector<Entry> nodes_;
};

}  // namespace md
