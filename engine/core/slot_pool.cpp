#include "engine/core/slot_pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MD_POISON(p, n) ((void)(p), (void)(n))
#define MD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace md {
namespace {

// A block of kBlockBytes aligned to its size. On Linux it is mapped afresh rather than taken from
// the heap: memory the heap hands back has mostly been touched already, and touched memory is
// kept on small pages, however it is advised.
void* mapBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    // Of twice the size, the aligned middle is kept and the rest given back.
    auto* start = static_cast<char*>(mapped);
    auto offset = reinterpret_cast<std::uintptr_t>(start) % bytes;
    char* block = offset == 0 ? start : start + (bytes - offset);
    if (block > start) munmap(start, static_cast<std::size_t>(block - start));
    if (char* end = block + bytes; end < start + 2 * bytes)
        munmap(end, static_cast<std::size_t>(start + 2 * bytes - end));
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
#else
    return std::aligned_alloc(bytes, bytes);
#endif
}

void unmapBlock(void* block, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    munmap(block, bytes);
#else
    (void)bytes;
    std::free(block);
#endif
}

// The word after the slot's own bytes names its pool, at the same place in a slot and on the heap.
std::size_t poolWordAt(std::size_t size) { return (size + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*); }
SlotPool** poolWord(void* slot, std::size_t size) {
    return reinterpret_cast<SlotPool**>(static_cast<char*>(slot) + poolWordAt(size));
}

}  // namespace

SlotPool::SlotPool(std::size_t unit) : unit_(unit) {
    if (unit_ < kSmallestUnit || unit_ % kSmallestUnit != 0 || unit_ > kMaxBytes)
        throw std::invalid_argument("a slot pool's unit must be a multiple of 16 bytes up to 1 KiB");
}

void* SlotPool::allocate(SlotPool* pool, std::size_t size) {
    if (pool && pool->slotUnits(size) * pool->unit_ <= kMaxBytes) {
        void* slot = pool->take(pool->slotUnits(size));
        *poolWord(slot, size) = pool;
        return slot;
    }
    void* onHeap = ::operator new(poolWordAt(size) + sizeof(void*));
    *poolWord(onHeap, size) = nullptr;
    return onHeap;
}

void SlotPool::free(void* slot, std::size_t size) noexcept {
    if (SlotPool* pool = *poolWord(slot, size)) pool->give(slot, pool->slotUnits(size));
    else ::operator delete(slot);
}

void* SlotPool::take(std::size_t units) {
    ++live_;
    if (FreeSlot* slot = free_[units]) {
        MD_UNPOISON(slot, units * unit_);
        free_[units] = slot->next;
        return slot;
    }
    std::size_t bytes = units * unit_;
    if (static_cast<std::size_t>(bumpEnd_ - bump_) < bytes) {
        // The rest of the old block stays unused: less than a slot's worth.
        void* block = mapBlock(kBlockBytes);
        if (!block) {
            --live_;
            throw std::bad_alloc();
        }
        blocks_.push_back(block);
        bump_ = static_cast<char*>(block);
        bumpEnd_ = bump_ + kBlockBytes;
        MD_POISON(bump_, kBlockBytes);
    }
    void* slot = bump_;
    bump_ += bytes;
    MD_UNPOISON(slot, bytes);
    return slot;
}

void SlotPool::give(void* slot, std::size_t units) noexcept {
    auto* s = static_cast<FreeSlot*>(slot);
    s->next = free_[units];
    free_[units] = s;
    MD_POISON(reinterpret_cast<char*>(s) + sizeof(FreeSlot), units * unit_ - sizeof(FreeSlot));
    if (--live_ == 0 && ownerGone_) delete this;
}

void SlotPool::ownerGone() noexcept {
    ownerGone_ = true;
    if (live_ == 0) delete this;
}

SlotPool::~SlotPool() {
    for (void* block : blocks_) {
        MD_UNPOISON(block, kBlockBytes);
        unmapBlock(block, kBlockBytes);
    }
}

}  // namespace md
