#include "engine/routine/timer_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace md {

TimerQueue::TimerQueue() : ring_(static_cast<size_t>(kBuckets)) { spare_.reserve(ring_.size()); }

void TimerQueue::push(TimerNode* n) {
    // Compared as a double first: a wait beyond the ring (or without end) must not be converted.
    const double number = n->due * static_cast<double>(kBucketsPerSecond);
    if (!(number < static_cast<double>(cursor_ + kBuckets))) {
        heapPush({n->due, ++heapArrivals_, n});
        return;
    }
    // A moment already passed goes into the first bucket still to come. Past the cursor (never
    // negative) the number is positive, where truncating is flooring, and much cheaper.
    const int64_t whole = number > static_cast<double>(cursor_) ? static_cast<int64_t>(number) : cursor_;
    const auto b = static_cast<size_t>(whole) % static_cast<size_t>(kBuckets);
    std::vector<Entry>& bucket = ring_[b];
    if (bucket.capacity() == 0 && !spare_.empty()) {
        bucket = std::move(spare_.back());
        spare_.pop_back();
    }
    n->queueBucket = static_cast<int16_t>(b);
    n->queueSlot = static_cast<int32_t>(bucket.size());
    bucket.push_back({n->due, n});
    ++inRing_;
}

void TimerQueue::putBack(TimerNode* n) { heapPush({n->due, ++heapArrivals_, n}); }

bool TimerQueue::contains(const TimerNode* n) const {
    // The place it names holds it only while it is in this queue.
    if (n->queueSlot < 0) return false;
    const auto slot = static_cast<size_t>(n->queueSlot);
    if (n->queueBucket < 0) return slot < heap_.size() && heap_[slot].node == n;
    const std::vector<Entry>& bucket = ring_[static_cast<size_t>(n->queueBucket)];
    return slot < bucket.size() && bucket[slot].node == n;
}

bool TimerQueue::remove(TimerNode* n) {
    if (!contains(n)) return false;
    const auto slot = static_cast<size_t>(n->queueSlot);
    if (n->queueBucket < 0) {
        heapRemoveAt(slot);
    } else {
        // The place stays, empty, so the bucket keeps the order of arrival; the bucket's pass
        // drops it.
        ring_[static_cast<size_t>(n->queueBucket)][slot].node = nullptr;
        --inRing_;
    }
    return true;
}

void TimerQueue::takeDue(double limit, std::vector<TimerNode*>& out) {
    taken_.clear();
    // The heap's first: of equal moments, its nodes came before the ring's.
    while (!heap_.empty() && heap_.front().due <= limit) {
        taken_.push_back({heap_.front().due, heap_.front().node});
        heapRemoveAt(0);
    }
    // The buckets up to `limit`'s; when the clock jumped past the whole ring, each bucket once.
    const double last = std::floor(limit * static_cast<double>(kBucketsPerSecond));
    const int64_t ringEnd = cursor_ + kBuckets - 1;
    const bool pastRing = last >= static_cast<double>(ringEnd);
    const int64_t end = pastRing ? ringEnd : std::max(cursor_, static_cast<int64_t>(last));
    if (inRing_ > 0)
        for (int64_t b = cursor_; b <= end; ++b) takeFromBucket(ring_[static_cast<size_t>(b % kBuckets)], limit);
    // What stays behind is due after `limit`, so its bucket is `limit`'s or a later one.
    cursor_ = pastRing ? static_cast<int64_t>(last) : end;
    if (!std::is_sorted(taken_.begin(), taken_.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; }))
        sortTaken();
    for (const Entry& e : taken_) out.push_back(e.node);
}

void TimerQueue::sortTaken() {
    // By moment, and for equal moments in the order taken, which is the order of arrival.
    sorting_.clear();
    for (const Entry& e : taken_) sorting_.push_back({e.due, sorting_.size(), e.node});
    std::sort(sorting_.begin(), sorting_.end(), [](const Arrival& a, const Arrival& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    for (size_t i = 0; i < taken_.size(); ++i) taken_[i] = {sorting_[i].due, sorting_[i].node};
}

void TimerQueue::takeFromBucket(std::vector<Entry>& bucket, double limit) {
    size_t kept = 0;
    size_t taken = 0;
    for (size_t i = 0; i < bucket.size(); ++i) {
        const Entry& e = bucket[i];
        if (!e.node) continue;  // the place of a node taken out
        if (e.due <= limit) {
            taken_.push_back(e);
            ++taken;
            continue;
        }
        if (kept != i) {
            bucket[kept] = e;
            e.node->queueSlot = static_cast<int32_t>(kept);
        }
        ++kept;
    }
    inRing_ -= taken;
    bucket.resize(kept);
    // An emptied bucket lends its storage to the next bucket that fills, so the ring holds about
    // as much storage as it has nodes, and a crowd of nodes moving round it allocates nothing.
    if (kept == 0 && bucket.capacity() > 0) spare_.push_back(std::move(bucket));
}

void TimerQueue::clear() {
    for (auto& bucket : ring_) bucket.clear();
    heap_.clear();
    inRing_ = 0;
}

void TimerQueue::shiftClock(double by, double now) {
    // Taken out in order and pushed back in it, so that each bucket keeps the order a pass expects.
    taken_.clear();
    while (!heap_.empty()) {
        taken_.push_back({heap_.front().due, heap_.front().node});
        heapRemoveAt(0);
    }
    for (int64_t b = cursor_; b < cursor_ + kBuckets; ++b)
        for (const Entry& e : ring_[static_cast<size_t>(b % kBuckets)])
            if (e.node) taken_.push_back(e);
    sortTaken();
    std::vector<TimerNode*> nodes;
    nodes.reserve(taken_.size());
    for (const Entry& e : taken_) nodes.push_back(e.node);
    clear();
    cursor_ = std::max<int64_t>(0, static_cast<int64_t>(std::floor(now * static_cast<double>(kBucketsPerSecond))));
    for (TimerNode* n : nodes) {
        n->due += by;
        push(n);
    }
}

// ---- the heap of long waits and put-back nodes --------------------------------------------------

void TimerQueue::heapPush(const HeapEntry& e) {
    e.node->queueBucket = -1;
    heap_.push_back(e);
    siftUp(heap_.size() - 1);
}

void TimerQueue::heapPlace(size_t i, const HeapEntry& e) {
    heap_[i] = e;
    e.node->queueSlot = static_cast<int32_t>(i);
}

void TimerQueue::heapRemoveAt(size_t i) {
    const HeapEntry last = heap_.back();
    heap_.pop_back();
    if (i == heap_.size()) return;
    heapPlace(i, last);
    siftUp(i);
    siftDown(static_cast<size_t>(last.node->queueSlot));
}

void TimerQueue::siftUp(size_t i) {
    const HeapEntry e = heap_[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (!before(e, heap_[parent])) break;
        heapPlace(i, heap_[parent]);
        i = parent;
    }
    heapPlace(i, e);
}

void TimerQueue::siftDown(size_t i) {
    const HeapEntry e = heap_[i];
    const size_t count = heap_.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= count) break;
        if (child + 1 < count && before(heap_[child + 1], heap_[child])) ++child;
        if (!before(heap_[child], e)) break;
        heapPlace(i, heap_[child]);
        i = child;
    }
    heapPlace(i, e);
}

}  // namespace md
