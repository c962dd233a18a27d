#pragma once
// Storage for what a frame touches of many things lying all over the heap: routines' coroutine
// frames and components. A routine that wakes among many sleepers, or a behaviour whose turn
// comes among thousands, finds its memory gone from the caches; placed by malloc among
// everything else, each also costs a TLB miss. The pool carves slots from large blocks (advised
// for huge pages) in steps of its unit, so a crowd shares a few pages. The scheduler's pool for
// frames steps in whole cache lines, so that a waking frame is exactly its lines; the engine's
// pool for components steps in 16 bytes, as densely as the heap.
//
// Every slot carries, in the word after its own bytes, the pool it came from (or none, for one
// from the plain heap), so it can be freed after its engine has gone: a routine made but never
// started, or a component made by a class record and never attached, may outlive the engine.
// The pool therefore lives until its owner has let it go and its last slot is freed. A pool is
// used from one thread, its engine's.
#include <cstddef>
#include <vector>

namespace md {

class SlotPool {
public:
    // The owner's hold on a pool of slots in steps of `unit` bytes (a multiple of 16): the pool
    // goes once this is gone and no slot is left.
    class Owner {
    public:
        explicit Owner(std::size_t unit = kLine) : pool_(new SlotPool(unit)) {}
        ~Owner() { pool_->ownerGone(); }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        SlotPool& operator*() const { return *pool_; }
        SlotPool* get() const { return pool_; }

    private:
        SlotPool* pool_;
    };

    // `size` bytes, from `pool` or, without one (or for more than kMaxBytes), from the heap.
    static void* allocate(SlotPool* pool, std::size_t size);
    // Frees what `allocate` gave for the same `size`.
    static void free(void* slot, std::size_t size) noexcept;

    std::size_t liveSlots() const { return live_; }

    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kSmallestUnit = 16;
    static constexpr std::size_t kMaxBytes = 1024;                    // larger ones come from the heap
    static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;  // one huge page

private:
    explicit SlotPool(std::size_t unit);
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    struct FreeSlot {
        FreeSlot* next;
    };
    // Room for the bytes, rounded to a word, and the word naming the pool, in units.
    std::size_t slotUnits(std::size_t size) const {
        return (((size + sizeof(void*) - 1) / sizeof(void*) + 1) * sizeof(void*) + unit_ - 1) / unit_;
    }
    void* take(std::size_t units);
    void give(void* slot, std::size_t units) noexcept;
    void ownerGone() noexcept;

    std::size_t unit_;
    FreeSlot* free_[kMaxBytes / kSmallestUnit + 1] = {};
    std::vector<void*> blocks_;
    char* bump_ = nullptr;  // the unused rest of the newest block
    char* bumpEnd_ = nullptr;
    std::size_t live_ = 0;
    bool ownerGone_ = false;
};

}  // namespace md
