#pragma once
// The behaviours that define one per-frame hook. Removal leaves a hole that is closed after the
// current pass, so the order of the others never changes and a pass is a plain loop.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"

namespace md {

class HookList {
public:
    void add(Component* c, int& slot) {
        slot = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    void remove(int& slot) {
        if (slot < 0) return;
        items_[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
    }
    size_t size() const { return items_.size() - holes_; }

    // Calls f on every member present when the pass began.
    template <class F>
    void each(F&& f) {
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items_[i]) f(c);
        --depth_;
    }

    // The same pass handed over in runs: run(items, i, n), called at a member, calls it and as
    // many following members as it likes (skipping holes), and returns the index after them.
    template <class Run>
    void eachRun(Run&& run) {
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n;) {
            if (items_[i]) i = run(items_, i, n);
            else ++i;
        }
        --depth_;
    }

    // Closes the holes; `slotOf` gives the slot field of a member so it can be renumbered.
    template <class SlotOf>
    void compact(SlotOf slotOf) {
        if (holes_ == 0 || depth_ > 0) return;
        size_t out = 0;
        for (Component* c : items_) {
            if (!c) continue;
            slotOf(c) = static_cast<int>(out);
            items_[out++] = c;
        }
        items_.resize(out);
        holes_ = 0;
    }

private:
    std::vector<Component*> items_;
    size_t holes_ = 0;
    int depth_ = 0;
};

}  // namespace md
