#pragma once
// Storage for routines' coroutine frames. A frame is 3 or 4 cache lines; a routine that wakes
// among many sleepers finds it gone from the caches by its turn. Frames that malloc places among
// the objects and behaviours cost a TLB miss each on top of the cache misses. The pool carves
// frames from large blocks (advised for huge pages), each in whole cache lines, so a waking
// frame is exactly its lines and the frames of a crowd share a few pages.
//
// Every frame carries, in its last word, the pool it came from (or none, for a frame from the
// plain heap), so it can be freed after its engine has gone: a routine made but never started
// may outlive the engine. The pool therefore lives until its owner has let it go and its last
// frame is freed. A pool is used from one thread, its engine's.
#include <cstddef>
#include <vector>

namespace md {

class FramePool {
public:
    // The owner's hold on a pool: the pool goes once this is gone and no frame is left.
    class Owner {
    public:
        Owner() : pool_(new FramePool) {}
        ~Owner() { pool_->ownerGone(); }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        FramePool& operator*() const { return *pool_; }
        FramePool* get() const { return pool_; }

    private:
        FramePool* pool_;
    };

    // A frame of `size` bytes, from `pool` or, without one, from the heap.
    static void* allocate(FramePool* pool, std::size_t size);
    // Frees a frame that `allocate` gave with the same `size`.
    static void free(void* frame, std::size_t size) noexcept;

    std::size_t liveFrames() const { return live_; }

    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kMaxLines = 16;                      // larger frames come from the heap
    static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;  // one huge page

private:
    FramePool() = default;
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    struct FreeSlot {
        FreeSlot* next;
    };
    // Room for the frame, rounded to a word, and the word naming the pool.
    static std::size_t slotLines(std::size_t size) {
        return (((size + sizeof(void*) - 1) / sizeof(void*) + 1) * sizeof(void*) + kLine - 1) / kLine;
    }
    void* take(std::size_t lines);
    void give(void* slot, std::size_t lines) noexcept;
    void ownerGone() noexcept;

    FreeSlot* free_[kMaxLines + 1] = {};
    std::vector<void*> blocks_;
    char* bump_ = nullptr;  // the unused rest of the newest block
    char* bumpEnd_ = nullptr;
    std::size_t live_ = 0;
    bool ownerGone_ = false;
};

}  // namespace md
