#pragma once
// A binary min-heap of timer nodes ordered by (due, seq) that knows where each node sits, so a
// node can be taken out in O(log n) when its routine is stopped. Sleeping entries cost nothing
// per frame: only the top is looked at.
#include <vector>

#include "engine/routine/routine.h"

namespace md {

class TimerQueue {
public:
    bool empty() const { return nodes_.empty(); }
    size_t size() const { return nodes_.size(); }
    TimerNode* top() const { return nodes_.front(); }

    void push(TimerNode* n) {
        n->heapIndex = static_cast<int>(nodes_.size());
        nodes_.push_back(n);
        siftUp(nodes_.size() - 1);
    }

    TimerNode* pop() {
        TimerNode* n = nodes_.front();
        removeAt(0);
        return n;
    }

    void remove(TimerNode* n) {
        if (n->heapIndex >= 0) removeAt(static_cast<size_t>(n->heapIndex));
    }

    template <class F>
    void forEach(F f) const {
        for (TimerNode* n : nodes_) f(n);
    }
    void clear() {
        for (TimerNode* n : nodes_) n->heapIndex = -1;
        nodes_.clear();
    }

private:
    static bool before(const TimerNode* a, const TimerNode* b) {
        return a->due < b->due || (a->due == b->due && a->seq < b->seq);
    }
    void place(size_t i, TimerNode* n) {
        nodes_[i] = n;
        n->heapIndex = static_cast<int>(i);
    }
    void removeAt(size_t i) {
        TimerNode* gone = nodes_[i];
        gone->heapIndex = -1;
        TimerNode* last = nodes_.back();
        nodes_.pop_back();
        if (i == nodes_.size()) return;
        place(i, last);
        siftUp(i);
        siftDown(static_cast<size_t>(last->heapIndex));
    }
    void siftUp(size_t i) {
        TimerNode* n = nodes_[i];
        while (i > 0) {
            size_t parent = (i - 1) / 2;
            if (!before(n, nodes_[parent])) break;
            place(i, nodes_[parent]);
            i = parent;
        }
        place(i, n);
    }
    void siftDown(size_t i) {
        TimerNode* n = nodes_[i];
        size_t count = nodes_.size();
        for (;;) {
            size_t child = 2 * i + 1;
            if (child >= count) break;
            if (child + 1 < count && before(nodes_[child + 1], nodes_[child])) ++child;
            if (!before(nodes_[child], n)) break;
            place(i, nodes_[child]);
            i = child;
        }
        place(i, n);
    }

    std::vector<TimerNode*> nodes_;
};

}  // namespace md
